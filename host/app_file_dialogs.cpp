/*
 * Asks the user for a file name through the system's open and save dialogs. Both entry points
 * share one helper, which takes the filter and default extension from a table row for the file
 * kind.
 */
#include "app_file_dialogs.h"

#include <commdlg.h>

#include <vector>

namespace {
struct FileKindNames {
  AppFileKind kind;
  const char* filter;  // pairs of NUL-ended texts, ended by a second NUL
  const char* extension;
};

// The last \0 written in each filter ends its final text; the literal's own terminator is the
// second NUL that ends the list.
const FileKindNames kKinds[] = {
    {AppFileKind::kScene, "Scene files (*.scene)\0*.scene\0All files (*.*)\0*.*\0", "scene"},
    {AppFileKind::kObj, "Wavefront OBJ (*.obj)\0*.obj\0All files (*.*)\0*.*\0", "obj"},
    {AppFileKind::kPng, "PNG images (*.png)\0*.png\0All files (*.*)\0*.*\0", "png"},
};

const FileKindNames& NamesOf(AppFileKind kind) {
  for (const FileKindNames& names : kKinds)
    if (names.kind == kind) return names;
  return kKinds[0];
}

bool Ask(HWND owner, AppFileKind kind, const char* title, const std::string& suggested, bool save,
         std::string& path) {
  std::vector<char> buffer(32768, '\0');  // the longest path the system takes
  // One byte is held back so that a suggestion too long for the buffer is cut but still NUL-ended.
  suggested.copy(buffer.data(), buffer.size() - 1);
  OPENFILENAMEA dialog = {};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = NamesOf(kind).filter;
  dialog.lpstrFile = buffer.data();
  dialog.nMaxFile = (DWORD)buffer.size();
  dialog.lpstrTitle = title;
  // Added when the user types no extension: "box" becomes "box.obj" for kObj.
  dialog.lpstrDefExt = NamesOf(kind).extension;
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST |
                 (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  BOOL chosen = save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog);
  // Cancelling and a dialog error both end here, with the caller's path unchanged.
  if (!chosen) return false;
  path = buffer.data();
  return true;
}
}  // namespace

bool AskFileToOpen(HWND owner, AppFileKind kind, const char* title, std::string& path) {
  return Ask(owner, kind, title, "", false, path);
}

bool AskFileToSave(HWND owner, AppFileKind kind, const char* title, const std::string& suggested,
                   std::string& path) {
  return Ask(owner, kind, title, suggested, true, path);
}
