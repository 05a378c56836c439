#include "cli_support.h"

#include <windows.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

std::string FileStem(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

bool ParseInt(const std::string& text, long long minimum, long long maximum, long long& value) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long long parsed = strtoll(text.c_str(), &end, 10);
  if (errno != 0 || !end || *end != 0) return false;
  if (parsed < minimum || parsed > maximum) return false;
  value = parsed;
  return true;
}

bool ParseFloat(const std::string& text, float& value) {
  if (text.empty() || isspace((unsigned char)text[0])) return false;
  errno = 0;
  char* end = nullptr;
  float parsed = strtof(text.c_str(), &end);
  if (errno != 0 || !end || *end != 0 || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

bool ParseFloats(const std::string& text, int count, float* values) {
  size_t start = 0;
  for (int i = 0; i < count; i++) {
    size_t comma = text.find(',', start);
    bool last = i == count - 1;
    if (last != (comma == std::string::npos)) return false;
    if (!ParseFloat(text.substr(start, last ? std::string::npos : comma - start), values[i]))
      return false;
    start = comma + 1;
  }
  return true;
}

void JsonWriter::Separate() {
  if (afterKey) {
    afterKey = false;
    return;
  }
  if (firstInScope.empty()) return;
  if (!firstInScope.back()) text += ", ";
  firstInScope.back() = false;
}

void JsonWriter::BeginObject() {
  Separate();
  text += "{";
  firstInScope.push_back(true);
}

void JsonWriter::EndObject() {
  text += "}";
  firstInScope.pop_back();
}

void JsonWriter::BeginArray() {
  Separate();
  text += "[";
  firstInScope.push_back(true);
}

void JsonWriter::EndArray() {
  text += "]";
  firstInScope.pop_back();
}

void JsonWriter::Key(const std::string& name) {
  String(name);
  text += ": ";
  afterKey = true;
}

void JsonWriter::String(const std::string& value) {
  Separate();
  text += '"';
  for (unsigned char c : value) {
    switch (c) {
      case '"': text += "\\\""; break;
      case '\\': text += "\\\\"; break;
      case '\n': text += "\\n"; break;
      case '\r': text += "\\r"; break;
      case '\t': text += "\\t"; break;
      default:
        if (c < 0x20) {
          char escaped[8];
          snprintf(escaped, sizeof(escaped), "\\u%04x", c);
          text += escaped;
        } else {
          text += (char)c;
        }
    }
  }
  text += '"';
}

void JsonWriter::Number(long long value) {
  Separate();
  text += std::to_string(value);
}

void JsonWriter::Float(float value) {
  Separate();
  if (!std::isfinite(value)) {
    text += "null";
    return;
  }
  char number[32];
  snprintf(number, sizeof(number), "%.9g", (double)value);
  text += number;
}

void JsonWriter::Bool(bool value) {
  Separate();
  text += value ? "true" : "false";
}

void JsonWriter::Null() {
  Separate();
  text += "null";
}

bool JsonWriter::WriteFile(const std::string& path) const {
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) return false;
  bool written = fwrite(text.data(), 1, text.size(), file) == text.size() && fputc('\n', file) != EOF;
  return fclose(file) == 0 && written;
}

std::string TemporaryPathBeside(const std::string& path) {
  return path + "." + std::to_string(GetCurrentProcessId()) + ".partial";
}

namespace {
std::wstring WidePath(const std::string& path) {
  int count = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
  if (count <= 0) return std::wstring();
  std::wstring wide(count, L'\0');
  MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, &wide[0], count);
  wide.resize(count - 1);  // without the terminating NUL
  return wide;
}

std::string SystemMessage(DWORD error) {
  char text[256] = "";
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                error, 0, text, sizeof(text), nullptr);
  std::string message(text, length);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.'))
    message.pop_back();
  return message.empty() ? "error " + std::to_string(error) : message;
}
}  // namespace

bool MoveIntoPlace(const std::string& temporaryPath, const std::string& path, std::string& reason) {
  if (MoveFileExW(WidePath(temporaryPath).c_str(), WidePath(path).c_str(),
                  MOVEFILE_REPLACE_EXISTING))
    return true;
  reason = SystemMessage(GetLastError());
  return false;
}
