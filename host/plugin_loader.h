// Loads the plug-in libraries of a folder and checks each before the host uses it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "hostsdk/classdesc.h"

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
  ClassDesc* classDesc;  // LibClassDesc(0)
  std::string Stem() const;  // the file name without extension
};

struct RefusedPlugin {
  std::string fileName;
  std::string reason;
};

class PluginLoader {
 public:
  PluginLoader() = default;
  ~PluginLoader();  // unloads every library
  PluginLoader(const PluginLoader&) = delete;
  PluginLoader& operator=(const PluginLoader&) = delete;

  // Loads every .dlu, .flt and .dlo file of the folder in file-name order. A library that fails
  // a check is unloaded and refused with its reason; loading goes on with the next. True when
  // no library was refused.
  bool LoadFolder(const std::string& folder);
  // Loads one library; false (and a refusal) when it fails a check or has no known extension.
  bool LoadFile(const std::string& path);

  const std::vector<LoadedPlugin>& Loaded() const { return loaded; }
  const std::vector<RefusedPlugin>& Refused() const { return refused; }
  // The loaded library with this file name stem ("corvane"), or null.
  const LoadedPlugin* Find(const std::string& stem) const;

 private:
  std::vector<LoadedPlugin> loaded;
  std::vector<RefusedPlugin> refused;
};
