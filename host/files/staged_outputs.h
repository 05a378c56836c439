// A command's outputs, all or nothing. Each output is written under a temporary name beside its
// place ("out.obj" is written as "out.obj.<process>-<n>.partial"), and Commit moves them all
// into place once everything succeeded. When a move fails, the moves before it are undone: a
// file that a move replaced is put back, a new one is deleted, and the folders made for the
// outputs are removed again, so that the folders look as they did before the command. Outputs
// that are never committed leave nothing: their temporaries and folders go with the object.
#pragma once

#include <set>
#include <string>
#include <vector>

class StagedOutputs {
 public:
  StagedOutputs() = default;
  ~StagedOutputs();  // discards what was not committed
  StagedOutputs(const StagedOutputs&) = delete;
  StagedOutputs& operator=(const StagedOutputs&) = delete;

  // The temporary file for `path`, for the caller to write as the whole output (with any writer
  // of files.h). "" with the reason when `path` cannot be an output: a reserved device name, or
  // a path that is already an output of this set.
  std::string Add(const std::string& path, std::string& problem);
  // Adds `path` and writes `size` bytes as its temporary. False with "cannot write PATH: REASON".
  bool Write(const std::string& path, const void* bytes, size_t size, std::string& problem);
  bool Write(const std::string& path, const std::string& text, std::string& problem) {
    return Write(path, text.data(), text.size(), problem);
  }
  // Adds `path` with a file already written elsewhere on its volume as its content; that file
  // becomes the temporary. False with the reason (and the file where it was).
  bool AddFinished(const std::string& path, const std::string& finishedFile, std::string& problem);
  // Makes the folder when it is missing (its parent must exist), for outputs inside it; a folder
  // made here is removed again when the outputs are not committed. False with the reason.
  bool MakeFolder(const std::string& path, std::string& problem);
  // The same for every missing folder of the path, from the top down.
  bool MakeFolders(const std::string& path, std::string& problem);

  // `text` with every temporary's name replaced by its output's path: a writer's message about
  // the temporary it wrote, as the user should read it.
  std::string InTermsOfOutputs(const std::string& text) const;

  // True when `path` names one of the outputs added.
  bool Holds(const std::string& path) const;

  // Moves every output into place in the order added, replacing what is there. False with
  // "cannot write PATH: REASON" when one cannot be moved; everything is then as it was before.
  bool Commit(std::string& problem);
  // Deletes the temporaries and the folders made; nothing is moved.
  void Discard();

 private:
  struct Output {
    std::string path;
    std::string temporary;
    std::string previous;  // the old file, kept until the commit is through; "" for none
    bool linked = false;   // `previous` is a second link to the old file, which stays in place
    bool moved = false;    // the temporary is in place
  };
  bool MoveIntoPlace(Output& output, bool keepPrevious, std::string& problem);
  void Undo(Output& output);

  std::vector<Output> outputs;
  std::set<std::wstring> keys;           // PathKey of every output, to find one named twice
  std::vector<std::string> madeFolders;  // in the order made
  bool committed = false;
};

// Stages one output and commits it: the whole file appears or nothing changes. False with the
// reason.
bool ReplaceWholeFile(const std::string& path, const void* bytes, size_t size,
                      std::string& problem);
inline bool ReplaceWholeFile(const std::string& path, const std::string& text,
                             std::string& problem) {
  return ReplaceWholeFile(path, text.data(), text.size(), problem);
}
