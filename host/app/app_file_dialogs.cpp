#include "app/app_file_dialogs.h"

#include <commdlg.h>

#include <vector>

#include "files/file_names.h"

namespace {
struct FileKindNames {
  AppFileKind kind;
  const wchar_t* filter;  // pairs of NUL-ended texts, ended by a second NUL
  const wchar_t* extension;
};

const FileKindNames kKinds[] = {
    {AppFileKind::kScene, L"Scene files (*.scene)\0*.scene\0All files (*.*)\0*.*\0", L"scene"},
    {AppFileKind::kObj, L"Wavefront OBJ (*.obj)\0*.obj\0All files (*.*)\0*.*\0", L"obj"},
    {AppFileKind::kMesh,
     L"OBJ and glTF (*.obj;*.gltf;*.glb)\0*.obj;*.gltf;*.glb\0All files (*.*)\0*.*\0", L"obj"},
    {AppFileKind::kGltf, L"glTF binary (*.glb)\0*.glb\0glTF (*.gltf)\0*.gltf\0", L"glb"},
    {AppFileKind::kPng, L"PNG images (*.png)\0*.png\0All files (*.*)\0*.*\0", L"png"},
};

const FileKindNames& NamesOf(AppFileKind kind) {
  for (const FileKindNames& names : kKinds)
    if (names.kind == kind) return names;
  return kKinds[0];
}

// The system's file dialog, from comdlg32 loaded for the call: linked, comdlg32 would be loaded
// into every command-line run, about 10 ms of each under Wine, for a dialog it never shows.
// Loaded from the system folder only, never from the program's own.
bool ShowFileDialog(OPENFILENAMEW& dialog, bool save) {
  typedef BOOL(WINAPI * FileDialogFunction)(OPENFILENAMEW*);
  HMODULE dialogs = LoadLibraryExW(L"comdlg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!dialogs) return false;
  FileDialogFunction show = reinterpret_cast<FileDialogFunction>(reinterpret_cast<void*>(
      GetProcAddress(dialogs, save ? "GetSaveFileNameW" : "GetOpenFileNameW")));
  bool chosen = show && show(&dialog);
  FreeLibrary(dialogs);
  return chosen;
}

// The dialogs take and give wide names, so that any file name can be chosen; the host keeps paths
// as UTF-8 text.
bool Ask(HWND owner, AppFileKind kind, const char* title, const std::string& suggested,
         const std::string& folder, bool save, std::string& path) {
  std::vector<wchar_t> buffer(32768, L'\0');  // the longest path the system takes
  WidePath(suggested).copy(buffer.data(), buffer.size() - 1);
  std::wstring wideTitle = WidePath(title ? title : "");
  std::wstring wideFolder = WidePath(folder);
  OPENFILENAMEW dialog = {};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = NamesOf(kind).filter;
  dialog.lpstrFile = buffer.data();
  dialog.nMaxFile = (DWORD)buffer.size();
  dialog.lpstrTitle = wideTitle.c_str();
  if (!wideFolder.empty()) dialog.lpstrInitialDir = wideFolder.c_str();
  dialog.lpstrDefExt = NamesOf(kind).extension;
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST |
                 (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  if (!ShowFileDialog(dialog, save)) return false;
  path = Utf8Text(buffer.data());
  return true;
}
}  // namespace

bool AskFileToOpen(HWND owner, AppFileKind kind, const char* title, std::string& path,
                   const std::string& folder) {
  return Ask(owner, kind, title, "", folder, false, path);
}

bool AskFileToSave(HWND owner, AppFileKind kind, const char* title, const std::string& suggested,
                   std::string& path, const std::string& folder) {
  return Ask(owner, kind, title, suggested, folder, true, path);
}
