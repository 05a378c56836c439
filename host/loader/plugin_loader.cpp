/*
 * Takes plug-in files through a chain of checks and loads those that pass. LoadOne tests the
 * extension, calls CheckBeforeLoading, loads the library, then checks its exports, version and
 * descriptor; the file ends in `loaded` or, with a reason, in `refused`. CheckBeforeLoading reads
 * and hashes the file, looks at its PE headers, asks the cache, and starts the child process when
 * the cache has no answer. The file handle it passes back stays open across the load. The cache is
 * shared by the load methods, read at first need and saved at the end of a public call.
 */
#include "loader/plugin_loader.h"

#include <algorithm>

#include "files/file_names.h"
#include "files/files.h"
#include "loader/pe_image_check.h"
#include "loader/plugin_check.h"
#include "loader/plugin_check_cache_file.h"
#include "loader/plugin_library_check.h"

#define XXH_INLINE_ALL
#include "xxhash.h"

namespace {
const char kCheckProgramName[] = "plughost.exe";

// What the loader reads of a file before anything loads it.
struct LibraryFile {
  PluginCheckKey key;
  std::string headers;  // the first kPeHeaderBytes (or fewer) bytes
};

std::string ReadFailure(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return "cannot be read (the file does not exist)";
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return "cannot be read (access denied)";
  }
  return "cannot be read (error " + std::to_string(error) + ")";
}

const DWORD kHashBlockBytes = 1 << 20;

// Reads the headers and hashes every byte. The file stays open in `held`, shared for reading
// only, until the library is loaded: nobody can write or replace what was checked in between.
// "" when the file was read, else why not.
std::string ReadLibraryFile(const std::string& path, LibraryFile& file, HANDLE& held) {
  // Set first, so that after a failed read LoadOne finds nothing to close.
  held = INVALID_HANDLE_VALUE;
  // A name such as NUL would open a device instead of a file.
  if (!ReservedDeviceProblem(path).empty()) return "cannot be read (a reserved device name)";
  // Sharing for reading still lets the child process and the system's loader open the file. If
  // another program has it open for writing, this call fails with a sharing violation.
  HANDLE handle = CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return ReadFailure(GetLastError());
  LARGE_INTEGER size;
  FILETIME writeTime;
  if (!GetFileSizeEx(handle, &size) || !GetFileTime(handle, nullptr, nullptr, &writeTime)) {
    // The error is taken before CloseHandle, which may replace it.
    std::string problem = ReadFailure(GetLastError());
    CloseHandle(handle);
    return problem;
  }
  file.key.path = FullPath(path);  // the cache knows a file whatever folder the host started in
  file.key.size = (uint64_t)size.QuadPart;
  // The two halves make one 64-bit number: high 1 and low 2 give 4294967298.
  file.key.writeTime = (uint64_t)writeTime.dwHighDateTime << 32 | writeTime.dwLowDateTime;
  std::vector<char> block(kHashBlockBytes);
  XXH3_state_t state;
  XXH3_64bits_reset(&state);
  uint64_t total = 0;
  for (;;) {
    DWORD count = 0;
    if (!ReadFile(handle, block.data(), kHashBlockBytes, &count, nullptr)) {
      std::string problem = ReadFailure(GetLastError());
      CloseHandle(handle);
      return problem;
    }
    // A read that succeeds with no bytes marks the end of the file.
    if (count == 0) break;
    // Tops the headers up across blocks, since a read may bring fewer bytes than were asked for.
    if (file.headers.size() < kPeHeaderBytes)
      file.headers.append(block.data(),
                          std::min<size_t>(count, kPeHeaderBytes - file.headers.size()));
    XXH3_64bits_update(&state, block.data(), count);
    total += count;
  }
  file.key.contentHash = XXH3_64bits_digest(&state);
  file.key.size = total;  // what was hashed
  held = handle;
  return "";
}

}  // namespace

// The extensions must be in lower case, because KindOfFile lowers the file's own before it
// compares.
const char* PluginKindExtension(PluginKind kind) {
  switch (kind) {
    case PluginKind::Utility: return ".dlu";
    case PluginKind::ImageFilter: return ".flt";
    case PluginKind::HelperObject: return ".dlo";
  }
  return "";
}

const char* PluginKindName(PluginKind kind) {
  switch (kind) {
    case PluginKind::Utility: return "utility";
    case PluginKind::ImageFilter: return "image filter";
    case PluginKind::HelperObject: return "helper object";
  }
  return "";
}

SClass_ID PluginKindSuperclass(PluginKind kind) {
  switch (kind) {
    case PluginKind::Utility: return UTILITY_CLASS_ID;
    case PluginKind::ImageFilter: return FLT_CLASS_ID;
    case PluginKind::HelperObject: return HELPER_CLASS_ID;
  }
  return 0;
}

PluginCheckSettings DefaultPluginCheckSettings() {
  PluginCheckSettings settings;
  settings.checkProgram = ExecutableFolder() + "\\" + kCheckProgramName;
  settings.cachePath = DefaultPluginCheckCachePath();
  return settings;
}

std::string LoadedPlugin::Stem() const {
  // Cuts at the last dot: "blur.v2.flt" has the stem "blur.v2".
  size_t dot = fileName.find_last_of('.');
  return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

PluginLoader::~PluginLoader() {
  // The last library loaded is the first one freed. The function pointers in a LoadedPlugin that a
  // caller copied must not be called after this.
  for (auto plugin = loaded.rbegin(); plugin != loaded.rend(); ++plugin)
    FreeLibrary(plugin->module);
}

bool PluginLoader::LoadFolder(const std::string& folder) {
  std::vector<std::string> fileNames;
  std::vector<FolderEntry> entries;
  std::string problem;
  if (!ListFolder(folder, entries, problem)) {
    // Here `refused` holds the folder itself in place of a file name.
    refused.push_back(RefusedPlugin{folder, "the folder cannot be read"});
    return false;
  }
  for (const FolderEntry& entry : entries) {
    PluginKind kind;
    if (!entry.isFolder && KindOfFile(entry.name, kind)) fileNames.push_back(entry.name);
  }
  // Sorts by byte value, so capitals come first: "Zoom.flt" is loaded before "blur.flt".
  std::sort(fileNames.begin(), fileNames.end());
  bool allLoaded = true;
  // LoadOne stands to the left of && so that it runs for every file, even after an earlier
  // refusal.
  for (const std::string& fileName : fileNames)
    allLoaded = LoadOne(folder + "\\" + fileName) && allLoaded;
  SaveCache();
  return allLoaded;
}

bool PluginLoader::LoadFromFolder(const std::string& folder, const std::string& fileName) {
  std::vector<FolderEntry> entries;
  std::string problem;
  if (!ListFolder(folder, entries, problem)) return true;
  // The name must match in case too, though Windows would open the file under another case:
  // "blur.flt" does not find "Blur.flt".
  PluginKind kind;
  for (const FolderEntry& entry : entries)
    if (!entry.isFolder && entry.name == fileName && KindOfFile(entry.name, kind))
      return LoadFile(folder + "\\" + fileName);
  return true;
}

bool PluginLoader::LoadFile(const std::string& path) {
  bool loadedNow = LoadOne(path);
  SaveCache();
  return loadedNow;
}

std::string PluginLoader::CheckBeforeLoading(const std::string& path, HANDLE& held) {
  LibraryFile file;
  std::string problem = ReadLibraryFile(path, file, held);
  if (!problem.empty()) return problem;
  // The headers are just the start of the file, so its full size goes along with them.
  PeImageCheck image = CheckPeImage(reinterpret_cast<const unsigned char*>(file.headers.data()),
                                    file.headers.size(), file.key.size);
  if (image.result != PeImageResult::kOk) return PeImageProblem(image);

  // Tried once per loader, and not before a file has passed the checks above. With an empty cache
  // path nothing is read, but `cache` still collects what this loader learns.
  if (!cacheRead && !settings.cachePath.empty()) ReadPluginCheckCache(settings.cachePath, cache);
  cacheRead = true;
  // A remembered refusal is returned in its old words, without starting the child process again.
  if (const PluginCheckCacheEntry* known = cache.Find(file.key))
    return known->accepted ? "" : known->problem;
  PluginCheckOutcome outcome =
      CheckPluginInChildProcess(settings.checkProgram, settings.timeoutMs, path);
  // Refusals are stored as well as passes. A timeout has `keep` false, so the next attempt runs
  // the check anew.
  if (outcome.keep && outcome.result != PluginCheckResult::kNotChecked) {
    PluginCheckCacheEntry entry;
    entry.key = file.key;
    entry.accepted = outcome.result == PluginCheckResult::kOk;
    entry.problem = outcome.problem;
    cache.Put(entry);
    cacheChanged = true;
  }
  return outcome.result == PluginCheckResult::kOk ? "" : outcome.problem;
}

void PluginLoader::SaveCache() {
  // The cache only saves time: when it cannot be written the next start checks again.
  if (cacheChanged && !settings.cachePath.empty()) WritePluginCheckCache(settings.cachePath, cache);
  // Cleared even if the write failed, so the file is written again only after another new entry.
  cacheChanged = false;
}

bool PluginLoader::LoadOne(const std::string& path) {
  LoadedPlugin plugin = {};
  plugin.path = path;
  plugin.fileName = FileNameOf(path);
  if (!KindOfFile(plugin.fileName, plugin.kind)) {
    refused.push_back(RefusedPlugin{plugin.fileName, "the file extension names no plug-in kind"});
    return false;
  }
  HANDLE held = INVALID_HANDLE_VALUE;
  std::string problem = CheckBeforeLoading(path, held);
  // With a full path, the altered search path makes Windows look in the library's own folder for
  // the DLLs it needs.
  if (problem.empty())
    plugin.module = LoadLibraryExW(WidePath(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  // Saved before CloseHandle, which may replace it. It is used only when the load was tried and
  // gave no module.
  DWORD loadError = GetLastError();
  if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
  if (!problem.empty()) {
    refused.push_back(RefusedPlugin{plugin.fileName, problem});
    return false;
  }
  if (!plugin.module) {
    refused.push_back(RefusedPlugin{plugin.fileName, LoadFailureReason(loadError)});
    return false;
  }
  // From here on the library is in this process, so a failure must free it again. `plugin` is
  // local and goes with it, so no pointer into the freed library is kept.
  problem = BindExports(plugin);
  if (problem.empty()) problem = CheckLibrary(plugin, nullptr);
  if (!problem.empty()) {
    FreeLibrary(plugin.module);
    refused.push_back(RefusedPlugin{plugin.fileName, problem});
    return false;
  }
  loaded.push_back(plugin);
  return true;
}

const LoadedPlugin* PluginLoader::Find(const std::string& stem) const {
  // The result points into `loaded`, so a later load can leave it dangling when the vector grows.
  // Case counts, and of two libraries with one stem ("blur.dlu", "blur.flt") the one loaded first
  // is found.
  for (const LoadedPlugin& plugin : loaded)
    if (plugin.Stem() == stem) return &plugin;
  return nullptr;
}
