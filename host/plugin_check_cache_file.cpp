/*
 * Finds, reads and writes the file that holds the plug-in check cache, below the user's local
 * application data folder.
 */
#include "plugin_check_cache_file.h"

#include <windows.h>

#include <string>
#include <vector>

#include "file_names.h"
#include "files.h"
#include "staged_outputs.h"

namespace {
const char kCacheFolder[] = "\\Vornak\\plughost";
const char kCacheFileName[] = "\\plugin-checks.txt";

// Makes every folder of `folder` that is missing.
bool MakeFolders(const std::string& folder) {
  if (KindOfPath(folder) == PathKind::kFolder) return true;
  // Parents are made first: for "C:\a\b" the call for "C:\a" runs before "b" is made. The
  // recursion stops at a slash after a colon, so the drive itself is never made.
  size_t slash = folder.find_last_of("\\/");
  if (slash != std::string::npos && slash > 0 && folder[slash - 1] != ':' &&
      !MakeFolders(folder.substr(0, slash)))
    return false;
  bool made = false;
  std::string problem;
  return MakeFolder(folder, made, problem);
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? "." : path.substr(0, slash);
}
}  // namespace

std::string DefaultPluginCheckCachePath() {
  wchar_t folder[MAX_PATH];
  DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", folder, MAX_PATH);
  // The length is 0 when the variable is unset and the needed size when the buffer is too small;
  // both give an empty path.
  if (length == 0 || length >= MAX_PATH) return "";
  return Utf8Text(std::wstring(folder, length)) + kCacheFolder + kCacheFileName;
}

void ReadPluginCheckCache(const std::string& path, PluginCheckCache& cache) {
  std::vector<uint8_t> bytes;
  std::string problem;
  // Any failed read, including that of a file not yet there, is parsed as empty text and not
  // reported.
  if (ReadWholeFile(path, bytes, problem, kMaxPluginCheckCacheBytes) != FileReadResult::kOk)
    bytes.clear();
  cache.Parse(std::string(bytes.begin(), bytes.end()));
}

bool WritePluginCheckCache(const std::string& path, const PluginCheckCache& cache) {
  if (!MakeFolders(FolderOf(path))) return false;
  std::string problem;
  return ReplaceWholeFile(path, cache.Format(), problem);
}
