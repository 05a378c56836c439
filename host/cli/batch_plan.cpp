/*
 * Turns a batch's inputs into a plan and its results into lines of text, with no file or process
 * access of its own. ShardPositions works from the list's length alone, so shards agree only when
 * they see the same list in the same order. CountResult feeds the tally that ProgressLine and
 * SummaryLine read; the caller owns it and sets its total. Number checks, digit grouping and JSON
 * come from cli_support.
 */
#include "cli/batch_plan.h"

#include <algorithm>
#include <cstdio>

#include "cli/cli_support.h"

bool ParseShard(const std::string& text, BatchShard& shard) {
  size_t slash = text.find('/');
  if (slash == std::string::npos) return false;
  long long index = 0, count = 0;
  // N is read first because it bounds K: "3/4" allows 0 to 3 and passes, "4/4" fails. `shard` is
  // written only after both halves pass, so a refused text leaves it as it was.
  if (!ParseInt(text.substr(slash + 1), 1, 1000000000, count)) return false;
  if (!ParseInt(text.substr(0, slash), 0, count - 1, index)) return false;
  shard.index = index;
  shard.count = count;
  return true;
}

std::vector<size_t> ShardPositions(size_t inputCount, const BatchShard& shard) {
  std::vector<size_t> positions;
  // Shard 1 of 4 over 10 inputs takes 1, 5 and 9. The count must be at least 1, since a step of 0
  // would never end the loop.
  for (size_t position = (size_t)shard.index; position < inputCount;
       position += (size_t)shard.count)
    positions.push_back(position);
  return positions;
}

std::vector<std::string> ListFilePaths(const std::string& text) {
  std::vector<std::string> paths;
  size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blanks decide only whether the line is dropped; a kept path retains its leading and trailing
    // ones.
    if (line.find_first_not_of(" \t") != std::string::npos) paths.push_back(line);
    start = end + 1;
  }
  return paths;
}

void SortNames(std::vector<std::string>& names) { std::sort(names.begin(), names.end()); }

std::string JoinFields(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); i++) {
    if (i > 0) line += '\t';
    for (char c : fields[i]) {
      switch (c) {
        case '\\': line += "\\\\"; break;
        case '\t': line += "\\t"; break;
        case '\n': line += "\\n"; break;
        case '\r': line += "\\r"; break;
        default: line += c;
      }
    }
  }
  return line;
}

std::vector<std::string> SplitFields(const std::string& line) {
  // Starts with one field, so an empty line gives one empty field, not none.
  std::vector<std::string> fields(1);
  for (size_t i = 0; i < line.size(); i++) {
    char c = line[i];
    if (c == '\t') {
      fields.emplace_back();
    } else if (c == '\\' && i + 1 < line.size()) {
      char next = line[++i];
      // An escaped backslash takes the last branch, which yields the character itself. A lone
      // backslash at the line's end is kept as it is.
      fields.back() += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

void CountResult(BatchTally& tally, int exitCode) {
  if (exitCode == 0)
    tally.done++;
  else
    tally.failed++;
}

namespace {
// "0:18", "12:05", "1:02:03"
std::string Duration(double seconds) {
  // Rounding comes before the split into units, so 59.6 seconds becomes 60 and prints as "1:00".
  long long whole = (long long)(seconds + 0.5);
  char text[32];
  if (whole >= 3600)
    snprintf(text, sizeof(text), "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
  else
    snprintf(text, sizeof(text), "%lld:%02lld", whole / 60, whole % 60);
  return text;
}
}  // namespace

std::string ProgressLine(const BatchTally& tally, double seconds, const std::string& current) {
  size_t finished = tally.Finished();
  // The division truncates, so 999 of 1,000 shows 99% and not 100%. An empty batch counts as
  // complete, which also avoids dividing by zero.
  int percent = tally.total == 0 ? 100 : (int)(finished * 100 / tally.total);
  std::string line = GroupedNumber((long long)finished) + "/" +
                     GroupedNumber((long long)tally.total) + "  " + std::to_string(percent) + "%";
  if (tally.failed > 0) line += "  (" + GroupedNumber((long long)tally.failed) + " failed)";
  if (finished > 0 && seconds > 0) {
    double rate = finished / seconds;
    char rateText[32];
    snprintf(rateText, sizeof(rateText), "%.1f", rate);
    // The sizes are unsigned, so without this test a tally past its total would wrap to a huge
    // remainder. With 40 of 100 finished in 20 seconds, the rate is 2.0 and the 60 left take
    // "0:30".
    size_t left = finished < tally.total ? tally.total - finished : 0;
    line += std::string("  ") + rateText + " inputs/s  " + Duration(left / rate) + " left";
  }
  if (!current.empty()) line += "  " + current;
  return line;
}

std::string SummaryLine(const BatchTally& tally, const std::string& reportPath) {
  std::string line = GroupedNumber((long long)tally.done) + " done, " +
                     GroupedNumber((long long)tally.failed) + " failed";
  if (tally.failed > 0 && !reportPath.empty()) line += " (see " + reportPath + ")";
  return line;
}

std::string ReportLine(const std::string& input, const std::vector<std::string>& outputs,
                       int exitCode, const std::string& message, double seconds) {
  JsonWriter json;
  json.BeginObject();
  json.Key("input");
  json.String(input);
  json.Key("outputs");
  json.BeginArray();
  for (const std::string& output : outputs) json.String(output);
  json.EndArray();
  json.Key("exitCode");
  json.Number(exitCode);
  json.Key("message");
  json.String(message);
  json.Key("seconds");
  json.Float((float)seconds);
  json.EndObject();
  return json.Text() + "\n";
}
