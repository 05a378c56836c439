// The plug-in check cache on disk (plugin_check_cache.h).
#pragma once

#include <string>

#include "loader/plugin_check_cache.h"

// Where the cache is kept by default: %LOCALAPPDATA%\Vornak\plughost\plugin-checks.txt, which
// the user can write; "" when the system names no such folder.
std::string DefaultPluginCheckCachePath();

// Reads the cache file; a missing, unreadable or oversized file gives an empty cache.
void ReadPluginCheckCache(const std::string& path, PluginCheckCache& cache);
// Writes the cache under a temporary name beside `path` and renames it into place, making the
// folders on the way; false when it cannot be written (the old file is then unchanged).
bool WritePluginCheckCache(const std::string& path, const PluginCheckCache& cache);
