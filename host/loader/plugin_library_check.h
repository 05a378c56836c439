// The checks of a plug-in library that the loader makes in its own process and the check process
// makes before it (plugin_check_process.h): the file extension, the four exports at their ordinals,
// the version and the class descriptor.
#pragma once

#include <windows.h>

#include <string>

#include "loader/plugin_check_record.h"
#include "loader/plugin_loader.h"

// Told of each call into the library before it is made; the check process reports it.
class PluginStepObserver {
 public:
  virtual ~PluginStepObserver() {}
  virtual void Enter(PluginStep step) = 0;
};

// The kind named by a file name's extension (any case); false for any other extension.
bool KindOfFile(const std::string& fileName, PluginKind& kind);

// Finds the four exports of `plugin.module` and checks each stands at its ordinal; fills the
// plug-in's function pointers. "" when all is well, else the reason.
std::string BindExports(LoadedPlugin& plugin);
// Checks the version and the class descriptor, which it keeps in `plugin`; "" when the library
// is acceptable. `observer` (may be null) hears of each call first.
std::string CheckLibrary(LoadedPlugin& plugin, PluginStepObserver* observer);

// Why LoadLibrary failed with `error`, in words: "DllMain returned FALSE".
std::string LoadFailureReason(DWORD error);

// A plug-in's number (version, superclass, a class ID's part) as the loader's messages and
// plughost list write it: "0x" and `digits` upper-case hex digits ("0x00000C00").
std::string PluginNumberText(ULONG value, int digits = 8);
