#include "plugin_check_cache_file.h"

#include <windows.h>

#include <string>

namespace {
const char kCacheFolder[] = "\\Vornak\\plughost";
const char kCacheFileName[] = "\\plugin-checks.txt";

// Makes every folder of `folder` that is missing.
bool MakeFolders(const std::string& folder) {
  DWORD attributes = GetFileAttributesA(folder.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  size_t slash = folder.find_last_of("\\/");
  if (slash != std::string::npos && slash > 0 && folder[slash - 1] != ':' &&
      !MakeFolders(folder.substr(0, slash)))
    return false;
  return CreateDirectoryA(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? "." : path.substr(0, slash);
}
}  // namespace

std::string DefaultPluginCheckCachePath() {
  char folder[MAX_PATH];
  DWORD length = GetEnvironmentVariableA("LOCALAPPDATA", folder, sizeof(folder));
  if (length == 0 || length >= sizeof(folder)) return "";
  return std::string(folder) + kCacheFolder + kCacheFileName;
}

void ReadPluginCheckCache(const std::string& path, PluginCheckCache& cache) {
  cache.Parse("");
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  LARGE_INTEGER size;
  std::string text;
  if (GetFileSizeEx(file, &size) && size.QuadPart <= (LONGLONG)kMaxPluginCheckCacheBytes) {
    text.resize((size_t)size.QuadPart);
    DWORD count = 0;
    if (!text.empty() &&
        (!ReadFile(file, &text[0], (DWORD)text.size(), &count, nullptr) || count != text.size()))
      text.clear();
  }
  CloseHandle(file);
  cache.Parse(text);
}

bool WritePluginCheckCache(const std::string& path, const PluginCheckCache& cache) {
  if (!MakeFolders(FolderOf(path))) return false;
  // A name of this process alone, so that two hosts saving at once do not meet.
  std::string temporary = path + "." + std::to_string(GetCurrentProcessId()) + ".tmp";
  HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  std::string text = cache.Format();
  DWORD count = 0;
  bool written =
      WriteFile(file, text.data(), (DWORD)text.size(), &count, nullptr) && count == text.size();
  written = CloseHandle(file) && written;
  if (written && MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
    return true;
  DeleteFileA(temporary.c_str());
  return false;
}
