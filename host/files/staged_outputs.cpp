/*
 * Gathers a command's outputs in temporaries beside their targets, then moves them into place
 * together, putting old files back when a move fails. Add records a target and hands out its
 * temporary, which the caller, Write or AddFinished fills. Commit moves the outputs in the order
 * they were added; Discard, also run by the destructor when nothing was committed, deletes the
 * temporaries and the folders made. `keys` holds the targets' PathKeys, so that one path is not
 * staged twice.
 */
#include "files/staged_outputs.h"

#include <windows.h>

#include "files/file_names.h"
#include "files/files.h"

namespace {
// Temporaries of one process never meet: the process id and a count make each name its own.
unsigned stagedCount = 0;

// In process 4120 the first temporary for "s.scene" is "s.scene.4120-1.partial". It lies in the
// target's own folder, so the later move is a rename within that folder.
std::string NameBeside(const std::string& path, const char* suffix) {
  return path + "." + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++stagedCount) +
         suffix;
}

bool Move(const std::string& from, const std::string& to, DWORD flags) {
  return MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), flags) != 0;
}
}  // namespace

StagedOutputs::~StagedOutputs() {
  if (!committed) Discard();
}

std::string StagedOutputs::Add(const std::string& path, std::string& problem) {
  std::string device = ReservedDeviceProblem(path);
  if (!device.empty()) {
    problem = "cannot write " + device;
    return "";
  }
  // insert() reports false for a key already held; "A.obj" and "a.obj" share one.
  if (!keys.insert(PathKey(path)).second) {
    problem = path + " is named for two outputs of one command";
    return "";
  }
  Output output;
  output.path = path;
  output.temporary = NameBeside(path, ".partial");
  outputs.push_back(output);
  // An object used again after a Commit must clean up again if it is dropped.
  committed = false;
  return output.temporary;
}

bool StagedOutputs::Write(const std::string& path, const void* bytes, size_t size,
                          std::string& problem) {
  std::string temporary = Add(path, problem);
  if (temporary.empty()) return false;
  // A failed write leaves its entry in `outputs`, so Discard still deletes the part that was
  // written.
  if (WriteNewFile(temporary, bytes, size, problem)) return true;
  problem = InTermsOfOutputs(problem);
  return false;
}

bool StagedOutputs::AddFinished(const std::string& path, const std::string& finishedFile,
                                std::string& problem) {
  std::string temporary = Add(path, problem);
  if (temporary.empty()) return false;
  if (MoveFileTo(finishedFile, temporary, problem)) return true;
  // The entry Add just made is the last one; removing it and its key lets the same path be added
  // again.
  outputs.pop_back();
  keys.erase(PathKey(path));
  return false;
}

bool StagedOutputs::MakeFolders(const std::string& path, std::string& problem) {
  // The :: reaches the free function of the same name. Folders made before a failure are recorded
  // too, so Discard can remove them.
  return ::MakeFolders(path, madeFolders, problem);
}

bool StagedOutputs::MakeFolder(const std::string& path, std::string& problem) {
  bool made = false;
  if (!::MakeFolder(path, made, problem)) return false;
  if (made) madeFolders.push_back(path);
  return true;
}

std::string StagedOutputs::InTermsOfOutputs(const std::string& text) const {
  // Each search goes on after the path just put in, so replaced text is not scanned again.
  std::string named = text;
  for (const Output& output : outputs)
    for (size_t at = named.find(output.temporary); at != std::string::npos;
         at = named.find(output.temporary, at + output.path.size()))
      named.replace(at, output.temporary.size(), output.path);
  return named;
}

bool StagedOutputs::Holds(const std::string& path) const { return keys.count(PathKey(path)) > 0; }

bool StagedOutputs::MoveIntoPlace(Output& output, bool keepPrevious, std::string& problem) {
  DWORD attributes = GetFileAttributesW(WidePath(output.path).c_str());
  const bool fileThere =
      attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
  // Checked before any link or move, since the attribute does not stop a rename and the old file
  // could otherwise step aside and be replaced.
  if (fileThere && (attributes & FILE_ATTRIBUTE_READONLY)) {
    problem = "cannot write " + output.path + ": " + SystemReason(ERROR_ACCESS_DENIED);
    return false;
  }
  if (fileThere && keepPrevious) {
    // A second link keeps the old file while the new one replaces it in one move; where the
    // volume has no links, the old file steps aside first.
    output.previous = NameBeside(output.path, ".previous");
    output.linked = CreateHardLinkW(WidePath(output.previous).c_str(),
                                    WidePath(output.path).c_str(), nullptr) != 0;
    if (!output.linked && !Move(output.path, output.previous, 0)) {
      problem = "cannot write " + output.path + ": " + SystemReason(GetLastError());
      // No such file was made, so Undo must not look for one.
      output.previous.clear();
      return false;
    }
  }
  if (Move(output.temporary, output.path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    output.moved = true;
    return true;
  }
  problem = "cannot write " + output.path + ": " + SystemReason(GetLastError());
  // `moved` is still false here, so Undo either deletes the extra link or moves the old file back.
  // The reason is taken first, before these calls can change the last error.
  Undo(output);
  return false;
}

void StagedOutputs::Undo(Output& output) {
  // Moved with no previous name means nothing stood there before, so the new file is simply
  // deleted.
  if (output.moved && output.previous.empty()) DeleteFileAt(output.path);
  if (!output.previous.empty()) {
    if (output.linked && !output.moved)
      DeleteFileAt(output.previous);  // the old file never left its place
    else
      Move(output.previous, output.path, MOVEFILE_REPLACE_EXISTING);
  }
  output.previous.clear();
  output.moved = false;
}

bool StagedOutputs::Commit(std::string& problem) {
  for (size_t i = 0; i < outputs.size(); i++) {
    // After the last move nothing can fail, so the last output needs no way back.
    if (MoveIntoPlace(outputs[i], i + 1 < outputs.size(), problem)) continue;
    // Output i has already undone itself. With i = 2 this undoes 1, then 0, and stops before the
    // unsigned index wraps.
    for (size_t back = i; back-- > 0;) Undo(outputs[back]);
    Discard();
    return false;
  }
  // The old files go only now, when every output is in place and none can be needed again.
  for (const Output& output : outputs)
    if (!output.previous.empty()) DeleteFileAt(output.previous);
  committed = true;
  outputs.clear();
  keys.clear();
  // Forgetting the folders is what lets them stay.
  madeFolders.clear();
  return true;
}

void StagedOutputs::Discard() {
  for (const Output& output : outputs)
    if (!output.moved) DeleteFileAt(output.temporary);
  // Innermost first, after the temporaries, so that each folder can be empty when its turn comes;
  // one that holds anything else stays.
  for (auto folder = madeFolders.rbegin(); folder != madeFolders.rend(); ++folder)
    RemoveEmptyFolder(*folder);
  outputs.clear();
  keys.clear();
  madeFolders.clear();
}

bool ReplaceWholeFile(const std::string& path, const void* bytes, size_t size,
                      std::string& problem) {
  StagedOutputs outputs;
  // A failed Write skips Commit, and the destructor removes the temporary. As the only output is
  // also the last, no ".previous" file is made.
  return outputs.Write(path, bytes, size, problem) && outputs.Commit(problem);
}
