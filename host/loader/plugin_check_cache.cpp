/*
 * Keeps check results in memory and turns them into tab-separated text and back. Parse accepts
 * only lines in the shape that Format writes, and Put applies the same path and reason rules
 * before it stores an entry, so what is kept can be read again. Parse and Put also see to it that
 * a path has at most one entry. The list runs from oldest to newest, which decides what goes when
 * it is full.
 */
#include "loader/plugin_check_cache.h"

#include <algorithm>
#include <cstdio>

#include "loader/plugin_check_record.h"

const char kPluginCheckCacheHeader[] = "plughost plug-in checks 2";

namespace {
const char kAccepted[] = "ok";
const char kRefused[] = "refused";
const size_t kHexDigits = 16;  // a write time or a hash

// Paths may hold any character but the tab and line breaks that frame a line.
bool IsSoundPath(const std::string& path) {
  if (path.empty() || path.size() > kMaxPluginCheckPathLength) return false;
  // The unsigned type matters: bytes of 0x80 and up, as in UTF-8 names, would be negative in a
  // signed char and be refused.
  for (unsigned char c : path)
    if (c < 0x20) return false;
  return true;
}

bool ParseDecimal(const std::string& text, uint64_t& value) {
  if (text.empty() || text.size() > 20) return false;
  uint64_t parsed = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    uint64_t digit = (uint64_t)(c - '0');
    // Tests before multiplying, so the value never wraps. The largest 64-bit number ends in 5:
    // with 1844674407370955161 parsed so far, a last digit of 5 passes and 6 is refused.
    if (parsed > (UINT64_MAX - digit) / 10) return false;
    parsed = parsed * 10 + digit;
  }
  value = parsed;
  return true;
}

bool ParseHex(const std::string& text, uint64_t& value) {
  if (text.size() != kHexDigits) return false;
  uint64_t parsed = 0;
  for (char c : text) {
    // Lower-case digits are refused, as HexText writes upper case only.
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return false;
    parsed = parsed << 4 | (uint64_t)digit;
  }
  value = parsed;
  return true;
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  size_t begin = 0;
  for (size_t tab = line.find('\t'); tab != std::string::npos;
       begin = tab + 1, tab = line.find('\t', begin))
    fields.push_back(line.substr(begin, tab - begin));
  // The rest after the last tab is a field too, even when empty, so a line with four tabs gives
  // five fields.
  fields.push_back(line.substr(begin));
  return fields;
}

std::string HexText(uint64_t value) {
  char text[kHexDigits + 1];
  // Two 32-bit halves, each padded to eight digits, give the fixed 16 that ParseHex demands: 255
  // becomes 00000000000000FF.
  snprintf(text, sizeof(text), "%08X%08X", (unsigned)(value >> 32),
           (unsigned)(value & 0xFFFFFFFFu));
  return text;
}

// path TAB size TAB time TAB hash TAB "ok", or ... TAB hash TAB "refused" TAB reason.
bool ParseEntry(const std::string& line, PluginCheckCacheEntry& entry) {
  std::vector<std::string> fields = SplitTabs(line);
  if (fields.size() != 5 && fields.size() != 6) return false;
  if (!IsSoundPath(fields[0])) return false;
  entry.key.path = fields[0];
  if (!ParseDecimal(fields[1], entry.key.size) || !ParseHex(fields[2], entry.key.writeTime) ||
      !ParseHex(fields[3], entry.key.contentHash))
    return false;
  if (fields.size() == 5) {
    entry.accepted = true;
    return fields[4] == kAccepted;
  }
  entry.accepted = false;
  entry.problem = fields[5];
  return fields[4] == kRefused && IsCheckReason(entry.problem);
}

bool IsSoundEntry(const PluginCheckCacheEntry& entry) {
  return IsSoundPath(entry.key.path) && (entry.accepted || IsCheckReason(entry.problem));
}

bool SameKey(const PluginCheckKey& a, const PluginCheckKey& b) {
  return a.path == b.path && a.size == b.size && a.writeTime == b.writeTime &&
         a.contentHash == b.contentHash;
}
}  // namespace

void PluginCheckCache::Parse(const std::string& text) {
  // Clearing first means that an oversized text or a wrong header leaves an empty cache, not the
  // previous entries.
  entries.clear();
  if (text.size() > kMaxPluginCheckCacheBytes) return;
  std::vector<PluginCheckCacheEntry> parsed;
  std::vector<std::string> doubledPaths;
  size_t begin = 0;
  bool headerSeen = false;
  // Only lines ended by a line break count, so a last line that was cut short is ignored.
  for (size_t end = text.find('\n'); end != std::string::npos;
       begin = end + 1, end = text.find('\n', begin)) {
    std::string line = text.substr(begin, end - begin);
    if (!headerSeen) {
      if (line != kPluginCheckCacheHeader) return;
      headerSeen = true;
      continue;
    }
    PluginCheckCacheEntry entry;
    if (!ParseEntry(line, entry)) continue;
    if (parsed.size() == kMaxPluginCheckCacheEntries) break;
    for (const PluginCheckCacheEntry& earlier : parsed)
      if (earlier.key.path == entry.key.path) doubledPaths.push_back(entry.key.path);
    parsed.push_back(entry);
  }
  // A second pass is needed because a repeated path is noticed only at its later entry, when the
  // earlier one is already in `parsed`.
  for (const PluginCheckCacheEntry& entry : parsed) {
    if (std::find(doubledPaths.begin(), doubledPaths.end(), entry.key.path) != doubledPaths.end())
      continue;
    entries.push_back(entry);
  }
}

std::string PluginCheckCache::Format() const {
  std::string text = std::string(kPluginCheckCacheHeader) + "\n";
  for (const PluginCheckCacheEntry& entry : entries) {
    text += entry.key.path + "\t" + std::to_string(entry.key.size) + "\t" +
            HexText(entry.key.writeTime) + "\t" + HexText(entry.key.contentHash) + "\t";
    // The reason belongs to the refused branch alone: an accepted entry ends after its fifth
    // field.
    text += entry.accepted ? std::string(kAccepted) : std::string(kRefused) + "\t" + entry.problem;
    text += "\n";
  }
  return text;
}

const PluginCheckCacheEntry* PluginCheckCache::Find(const PluginCheckKey& key) const {
  // The returned pointer leads into the list, so it holds only until the next Parse or Put.
  for (const PluginCheckCacheEntry& entry : entries)
    if (SameKey(entry.key, key)) return &entry;
  return nullptr;
}

void PluginCheckCache::Put(const PluginCheckCacheEntry& entry) {
  if (!IsSoundEntry(entry)) return;
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [&](const PluginCheckCacheEntry& kept) {
                                 return kept.key.path == entry.key.path;
                               }),
                entries.end());
  // Runs after the path's former entry is gone, so replacing an entry in a full cache pushes out
  // no other. The front is the oldest, as new entries go to the end.
  if (entries.size() == kMaxPluginCheckCacheEntries) entries.erase(entries.begin());
  entries.push_back(entry);
}
