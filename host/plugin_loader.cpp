/*
 * Loads plug-in libraries and keeps those that pass its checks. LoadFolder picks files by
 * extension and hands each to LoadFile, which loads the library, binds its exports and checks its
 * version and class. The checks answer with a reason, empty when all is well; a library with a
 * reason is freed and listed as refused, the others join the loaded list and stay in memory until
 * the loader is destroyed.
 */
#include "plugin_loader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
// The order counts: entry i has to stand at ordinal i + 1, and LoadFile takes the bound functions
// by the same index.
const char* const kExportNames[4] = {"LibDescription", "LibNumberClasses", "LibClassDesc",
                                     "LibVersion"};

std::string FileNameOf(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Only the text from the last dot counts, in any case: "Tool.DLU" is compared as ".dlu". When
// nothing matches, kind is left unset.
bool KindOfFile(const std::string& fileName, PluginKind& kind) {
  size_t dot = fileName.find_last_of('.');
  if (dot == std::string::npos) return false;
  std::string extension = fileName.substr(dot);
  for (char& c : extension) c = (char)tolower((unsigned char)c);
  for (PluginKind candidate :
       {PluginKind::Utility, PluginKind::ImageFilter, PluginKind::HelperObject}) {
    if (extension == PluginKindExtension(candidate)) {
      kind = candidate;
      return true;
    }
  }
  return false;
}

// An export found by GetProcAddress, as the function type it has.
template <class Function>
Function ExportAs(FARPROC address) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(address));
}

std::string Hex(ULONG value) {
  char text[16];
  snprintf(text, sizeof(text), "0x%08lX", value);
  return text;
}

// Finds the four exports and checks each stands at its ordinal; "" when all is well.
std::string BindExports(HMODULE module, FARPROC functions[4]) {
  for (int i = 0; i < 4; i++) {
    functions[i] = GetProcAddress(module, kExportNames[i]);
    if (!functions[i]) return std::string("does not export ") + kExportNames[i];
  }
  for (int i = 0; i < 4; i++) {
    // MAKEINTRESOURCEA passes a number in place of a name, so this looks the export up by ordinal;
    // both lookups must give the same address.
    if (GetProcAddress(module, MAKEINTRESOURCEA(i + 1)) != functions[i])
      return std::string(kExportNames[i]) + " is not at ordinal " + std::to_string(i + 1);
  }
  return "";
}

// Checks version and class descriptor, which it keeps; "" when the library is acceptable.
std::string CheckLibrary(LoadedPlugin& plugin) {
  ULONG version = plugin.LibVersion();
  // Compared before the class descriptor is asked for, so no virtual function is called on a class
  // built for another SDK version.
  if (version != HOST_SDK_VERSION)
    return "version " + Hex(version) + ", expected " + Hex(HOST_SDK_VERSION);
  // Only class 0 is fetched and checked; its superclass has to agree with the kind that the file
  // extension gave.
  plugin.classDesc = plugin.LibClassDesc(0);
  if (!plugin.classDesc) return "LibClassDesc(0) returned no class descriptor";
  SClass_ID superclass = plugin.classDesc->SuperClassID();
  if (superclass != PluginKindSuperclass(plugin.kind))
    return "class superclass " + Hex(superclass) + " is not a " + PluginKindName(plugin.kind) +
           " (" + Hex(PluginKindSuperclass(plugin.kind)) + ")";
  return "";
}
}  // namespace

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

// Only the last extension is dropped: "a.b.dlu" gives "a.b".
std::string LoadedPlugin::Stem() const {
  size_t dot = fileName.find_last_of('.');
  return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

// Frees in reverse order of loading. The function pointers and class descriptors handed out lie in
// these libraries, so objects made from them have to be gone before the loader is.
PluginLoader::~PluginLoader() {
  for (auto plugin = loaded.rbegin(); plugin != loaded.rend(); ++plugin) FreeLibrary(plugin->module);
}

bool PluginLoader::LoadFolder(const std::string& folder) {
  std::vector<std::string> fileNames;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    refused.push_back(RefusedPlugin{folder, "the folder cannot be read"});
    return false;
  }
  do {
    PluginKind kind;
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && KindOfFile(found.cFileName, kind))
      fileNames.push_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  // The search returns names in an order that depends on the file system; sorting makes the load
  // order the same everywhere.
  std::sort(fileNames.begin(), fileNames.end());
  bool allLoaded = true;
  // LoadFile stands left of the && so that it runs for each file even after one was refused. A
  // folder without plug-in files counts as success.
  for (const std::string& fileName : fileNames)
    allLoaded = LoadFile(folder + "\\" + fileName) && allLoaded;
  return allLoaded;
}

bool PluginLoader::LoadFile(const std::string& path) {
  LoadedPlugin plugin = {};
  plugin.path = path;
  plugin.fileName = FileNameOf(path);
  // Tested before loading, so the code of a file with another extension never runs.
  if (!KindOfFile(plugin.fileName, plugin.kind)) {
    refused.push_back(RefusedPlugin{plugin.fileName, "the file extension names no plug-in kind"});
    return false;
  }
  // With this flag the libraries a plug-in depends on are looked for in its own folder instead of
  // the host's. Windows defines this only for a full path.
  plugin.module = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!plugin.module) {
    refused.push_back(RefusedPlugin{
        plugin.fileName, "cannot be loaded (error " + std::to_string(GetLastError()) + ")"});
    return false;
  }
  FARPROC functions[4];
  std::string reason = BindExports(plugin.module, functions);
  if (reason.empty()) {
    plugin.LibDescription = ExportAs<LibDescriptionFunction>(functions[0]);
    plugin.LibNumberClasses = ExportAs<LibNumberClassesFunction>(functions[1]);
    plugin.LibClassDesc = ExportAs<LibClassDescFunction>(functions[2]);
    plugin.LibVersion = ExportAs<LibVersionFunction>(functions[3]);
    reason = CheckLibrary(plugin);
  }
  // Once the library is freed, the pointers in the local record are dead, so the record is dropped
  // and only the file name and reason are kept.
  if (!reason.empty()) {
    FreeLibrary(plugin.module);
    refused.push_back(RefusedPlugin{plugin.fileName, reason});
    return false;
  }
  loaded.push_back(plugin);
  return true;
}

// Case matters, and the first match in load order wins: with "x.dlo" and "x.dlu" from one folder,
// "x" finds "x.dlo".
const LoadedPlugin* PluginLoader::Find(const std::string& stem) const {
  for (const LoadedPlugin& plugin : loaded)
    if (plugin.Stem() == stem) return &plugin;
  return nullptr;
}
