/*
 * Finds the cache file's default place and moves its text between disk and a PluginCheckCache,
 * which does the parsing and formatting.
 */
#include "loader/plugin_check_cache_file.h"

#include <windows.h>

#include <string>
#include <vector>

#include "files/file_names.h"
#include "files/files.h"
#include "files/staged_outputs.h"

namespace {
const char kCacheFolder[] = "\\Vornak\\plughost";
const char kCacheFileName[] = "\\plugin-checks.txt";

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  // A bare file name has no folder part and gives the current folder.
  return slash == std::string::npos ? "." : path.substr(0, slash);
}
}  // namespace

std::string DefaultPluginCheckCachePath() {
  wchar_t folder[MAX_PATH];
  DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", folder, MAX_PATH);
  // A value too long for the buffer returns the size it needs, so a length of MAX_PATH or more
  // means `folder` was not filled.
  if (length == 0 || length >= MAX_PATH) return "";
  return Utf8Text(std::wstring(folder, length)) + kCacheFolder + kCacheFileName;
}

void ReadPluginCheckCache(const std::string& path, PluginCheckCache& cache) {
  std::vector<uint8_t> bytes;
  std::string problem;
  // After a failed read, parsing empty text still clears what the cache held.
  if (ReadWholeFile(path, bytes, problem, kMaxPluginCheckCacheBytes) != FileReadResult::kOk)
    bytes.clear();
  cache.Parse(std::string(bytes.begin(), bytes.end()));
}

bool WritePluginCheckCache(const std::string& path, const PluginCheckCache& cache) {
  std::vector<std::string> made;
  std::string problem;
  if (!MakeFolders(FolderOf(path), made, problem)) return false;
  return ReplaceWholeFile(path, cache.Format(), problem);
}
