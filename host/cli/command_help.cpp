/*
 * Cuts a manual's text into one help entry per command section, reads that manual from the
 * program's resources, and finds the known name closest to a mistyped one. ManualCommandHelp makes
 * a single pass over the lines, filling one entry that Finish stores when the next heading or the
 * end of the text closes it.
 */
#include "cli/command_help.h"

#include <windows.h>

#include <algorithm>

#include "cli/plughost_resources.h"

namespace {
const char kSectionStart[] = "### plughost ";
const char kUsageStart[] = "usage: ";

bool StartsWith(const std::string& text, const char* start) { return text.rfind(start, 0) == 0; }

void Finish(CommandHelp& help, std::vector<CommandHelp>& all) {
  // No name means no command section is open, as before the first heading or under one of another
  // kind.
  if (help.name.empty()) return;
  while (!help.text.empty() && help.text.back() == '\n') help.text.pop_back();
  help.text += '\n';
  all.push_back(help);
}

// Levenshtein distance, small strings only.
size_t EditDistance(const std::string& a, const std::string& b) {
  // One row serves for the whole table: before pass i, row[j] holds the distance from the first i
  // - 1 characters of `a` to the first j of `b`. `diagonal` saves the value that the previous step
  // overwrote.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); j++) row[j] = j;
  for (size_t i = 1; i <= a.size(); i++) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); j++) {
      size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}
}  // namespace

std::vector<CommandHelp> ManualCommandHelp(const std::string& manual) {
  std::vector<CommandHelp> all;
  CommandHelp help;
  size_t start = 0;
  while (start < manual.size()) {
    size_t end = manual.find('\n', start);
    if (end == std::string::npos) end = manual.size();
    std::string line = manual.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    start = end + 1;
    // Any line that starts with "#" ends the section, even an indented-free one inside an example.
    if (StartsWith(line, "#")) {
      Finish(help, all);
      help = CommandHelp();
      if (StartsWith(line, kSectionStart)) help.name = line.substr(sizeof(kSectionStart) - 1);
      continue;
    }
    if (help.name.empty()) continue;
    // Blank lines before the summary are dropped; the summary line itself also goes into the text.
    if (help.summary.empty()) {
      if (!line.empty())
        help.summary = line;
      else
        continue;
    }
    // The usage line may stand in an indented code block; the text keeps the indent.
    std::string code = StartsWith(line, "    ") ? line.substr(4) : line;
    if (help.usage.empty() && StartsWith(code, kUsageStart))
      help.usage = code.substr(sizeof(kUsageStart) - 1);
    help.text += line + "\n";
  }
  // The last section has no heading after it to close it.
  Finish(help, all);
  return all;
}

std::string CarriedManual() {
  HRSRC found =
      FindResourceW(nullptr, MAKEINTRESOURCEW(IDR_MANUAL), MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (!found) return "";
  HGLOBAL loaded = LoadResource(nullptr, found);
  const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
  // The length comes from the resource, as its bytes need not end in a NUL.
  return bytes ? std::string(bytes, SizeofResource(nullptr, found)) : std::string();
}

std::string NearestName(const std::string& name, const std::vector<std::string>& known) {
  std::string nearest;
  size_t best = 3;  // within two edits
  for (const std::string& candidate : known) {
    size_t distance = EditDistance(name, candidate);
    // Being strict, this keeps the earliest of equally near names and refuses a distance of 3;
    // with none nearer, the result is empty.
    if (distance < best) {
      best = distance;
      nearest = candidate;
    }
  }
  return nearest;
}
