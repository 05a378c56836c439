// What earlier checks of plug-in libraries found, so that a second start does not check again.
// An entry speaks for one file as it was: its path, size, last-write time and a hash of its
// whole content (a copy over a file can keep its size and time, a cache line can be written by
// hand: neither may pass for a checked library). The cache file is
// outside input (anyone may have written it): a line that is not exactly sound is left out, and
// a path with more than one entry loses them all, so a damaged cache only costs a new check.
// Builds without <windows.h>; plugin_check_cache_file.h reads and writes the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PluginCheckKey {
  std::string path;
  uint64_t size = 0;
  uint64_t writeTime = 0;    // the file's last-write time as the system counts it
  uint64_t contentHash = 0;  // XXH3 64-bit of every byte of the file
};

struct PluginCheckCacheEntry {
  PluginCheckKey key;
  bool accepted = false;
  std::string problem;  // when refused: printable ASCII
};

// The first line of a cache file; a file with another first line is not read.
extern const char kPluginCheckCacheHeader[];
const size_t kMaxPluginCheckCacheBytes = 1024 * 1024;
const size_t kMaxPluginCheckCacheEntries = 2000;
const size_t kMaxPluginCheckPathLength = 1024;

class PluginCheckCache {
 public:
  // Replaces the entries with the sound ones of a cache file's text.
  void Parse(const std::string& text);
  // The text of a cache file with every entry.
  std::string Format() const;

  // The entry for exactly this file, or null.
  const PluginCheckCacheEntry* Find(const PluginCheckKey& key) const;
  // Keeps `entry` in place of any entry for its path; the oldest entry goes when the cache is
  // full. An entry that cannot be written soundly is not kept.
  void Put(const PluginCheckCacheEntry& entry);

  const std::vector<PluginCheckCacheEntry>& Entries() const { return entries; }

 private:
  std::vector<PluginCheckCacheEntry> entries;
};
