// The check process: the hidden command `plughost.exe check-plugin PATH`, which the loader runs
// for each library before it loads it into its own process (plugin_check.h).
#pragma once

#include <string>

// The name of the hidden command, for plughost's main and the loader.
extern const char kPluginCheckCommand[];

// Loads the library at `path` into this process, makes the loader's checks, calls every export
// and every descriptor operation that `plughost list` shows, unloads it, and writes the record of
// plugin_check_record.h on standard output. What the library itself prints goes to standard
// error. A crash, a C++ throw or abort() in the library ends the process with its record line.
// Returns 0 when a verdict was written.
int RunPluginCheckProcess(const std::string& path);
