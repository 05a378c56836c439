// Loads the plug-in libraries of a folder and checks each before the host uses it.
//
// No library is loaded into the host's process before it has passed a check in a child process:
// the loader runs the hidden command `check-plugin` of plughost.exe (plugin_check_process.h), which
// loads the library, calls its four exports and the descriptor operations that listing needs,
// and reports back. A library that crashes, throws, aborts or hangs there is refused with a
// reason naming the call ("crashed in LibClassDesc (access violation)", "did not return from
// DllMain within 5 s"), and the host goes on with the next. The host and the test programs both
// use plughost.exe found beside the running program; when it is missing, a library that the
// cache does not know is refused with "cannot be checked: the check program ... is missing",
// never loaded unchecked. What a check found is kept in a cache file, keyed by the library's
// path, size and last-write time, so that the next start checks only new or changed files.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "hostsdk/classdesc.h"
#include "loader/plugin_check_cache.h"

enum class PluginKind { Utility, ImageFilter, HelperObject };

// The file extension of a kind (".dlu", ".flt", ".dlo") and its name ("utility", ...).
const char* PluginKindExtension(PluginKind kind);
const char* PluginKindName(PluginKind kind);
SClass_ID PluginKindSuperclass(PluginKind kind);

typedef const char* (*LibDescriptionFunction)();
typedef int (*LibNumberClassesFunction)();
typedef ClassDesc* (*LibClassDescFunction)(int i);
typedef ULONG (*LibVersionFunction)();

struct LoadedPlugin {
  std::string fileName;  // without folder
  std::string path;
  PluginKind kind;
  HMODULE module;
  LibDescriptionFunction LibDescription;
  LibNumberClassesFunction LibNumberClasses;
  LibClassDescFunction LibClassDesc;
  LibVersionFunction LibVersion;
  ClassDesc* classDesc;      // LibClassDesc(0)
  std::string Stem() const;  // the file name without extension
};

struct RefusedPlugin {
  std::string fileName;
  std::string problem;
};

// How the loader checks a library before it loads it.
struct PluginCheckSettings {
  std::string checkProgram;   // the program with the hidden check-plugin command
  unsigned timeoutMs = 5000;  // the longest one call into the library may take in the check
  std::string cachePath;      // where what was checked is kept; "" keeps nothing
};

// plughost.exe beside the running program, 5 s, and the user's cache file
// (DefaultPluginCheckCachePath in plugin_check_cache_file.h).
PluginCheckSettings DefaultPluginCheckSettings();

class PluginLoader {
 public:
  PluginLoader() : PluginLoader(DefaultPluginCheckSettings()) {}
  explicit PluginLoader(const PluginCheckSettings& checkSettings) : settings(checkSettings) {}
  ~PluginLoader();  // unloads every library
  PluginLoader(const PluginLoader&) = delete;
  PluginLoader& operator=(const PluginLoader&) = delete;

  // Loads every .dlu, .flt and .dlo file of the folder in file-name order. A library that fails
  // a check is refused with its reason (and unloaded when it was loaded); loading goes on with
  // the next. True when no library was refused.
  bool LoadFolder(const std::string& folder);
  // Loads only the library of that file name in the folder, as LoadFolder would load it there,
  // for a command that runs one plug-in and needs the others neither checked nor loaded. Nothing
  // is loaded or refused when the folder holds no file of exactly that name (or cannot be
  // listed), so that the caller finds no such plug-in, as after LoadFolder. True when nothing
  // was refused.
  bool LoadFromFolder(const std::string& folder, const std::string& fileName);
  // Loads one library; false (and a refusal) when it fails a check or has no known extension.
  // A file that is no 32-bit Windows DLL is refused for what it is, before anything loads it.
  bool LoadFile(const std::string& path);

  const std::vector<LoadedPlugin>& Loaded() const { return loaded; }
  const std::vector<RefusedPlugin>& Refused() const { return refused; }
  // The loaded library with this file name stem ("corvane"), or null.
  const LoadedPlugin* Find(const std::string& stem) const;

 private:
  bool LoadOne(const std::string& path);
  // "" when the file may be loaded into this process, else why not. The file is left open in
  // `held` (or INVALID_HANDLE_VALUE), so that it cannot change before it is loaded.
  std::string CheckBeforeLoading(const std::string& path, HANDLE& held);
  void SaveCache();

  PluginCheckSettings settings;
  PluginCheckCache cache;
  bool cacheRead = false;
  bool cacheChanged = false;
  std::vector<LoadedPlugin> loaded;
  std::vector<RefusedPlugin> refused;
};
