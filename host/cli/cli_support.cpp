/*
 * Converts between text and values for the commands: strict number parsing, path joining, UTF-8
 * checks, escaping and JSON writing. Utf8SequenceLength is the base of the text handling:
 * ValidUtf8 uses it to replace bad bytes before JsonWriter::String escapes the rest, and Escaped
 * uses it to decide which bytes of a name to keep. JsonWriter appends to one string and tracks the
 * open scopes, so calls must come in document order, with a Key before each value in an object and
 * an End for each Begin.
 */
#include "cli/cli_support.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

bool ParseInt(const std::string& text, long long minimum, long long maximum, long long& value) {
  if (text.empty()) return false;
  // strtoll sets errno on overflow but does not clear it on success, so a value left by an earlier
  // call would refuse a good number.
  errno = 0;
  char* end = nullptr;
  long long parsed = strtoll(text.c_str(), &end, 10);
  if (errno != 0 || !end || *end != 0) return false;
  if (parsed < minimum || parsed > maximum) return false;
  value = parsed;
  return true;
}

std::string Counted(long long count, const char* singular, const char* plural) {
  return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

std::string GroupedNumber(long long count) {
  std::string digits = std::to_string(count < 0 ? -count : count);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); i++) {
    // A comma goes before a digit when the digits from there on are a multiple of three: in
    // "12345" that is at i = 2, giving "12,345".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return count < 0 ? "-" + grouped : grouped;
}

std::string JoinedPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  char last = folder.back();
  if (last == '\\' || last == '/') return folder + name;
  size_t separator = folder.find_last_of("\\/");
  // A drive's current folder ("C:") takes the name directly, as "C:a.obj" names it there.
  if (separator == std::string::npos && folder.size() == 2 && folder[1] == ':')
    return folder + name;
  // "C:/out" and "a.obj" give "C:/out/a.obj", while "out" holds no separator and gives
  // "out\a.obj".
  return folder + (separator == std::string::npos ? '\\' : folder[separator]) + name;
}

bool ParseFloat(const std::string& text, float& value) {
  // strtof would skip leading white space, so it is refused here.
  if (text.empty() || isspace((unsigned char)text[0])) return false;
  errno = 0;
  char* end = nullptr;
  float parsed = strtof(text.c_str(), &end);
  // strtof also reads "inf" and "nan", which the isfinite test turns away.
  if (errno != 0 || !end || *end != 0 || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

bool ParseFloats(const std::string& text, int count, float* values) {
  size_t start = 0;
  for (int i = 0; i < count; i++) {
    size_t comma = text.find(',', start);
    bool last = i == count - 1;
    // A comma must follow every number but the last, so too few and too many numbers both fail:
    // "1,0.5,0" passes only for a count of 3. Numbers read before a failure are already in
    // `values`.
    if (last != (comma == std::string::npos)) return false;
    if (!ParseFloat(text.substr(start, last ? std::string::npos : comma - start), values[i]))
      return false;
    start = comma + 1;
  }
  return true;
}

void JsonWriter::Separate() {
  // The comma was settled when the key was written, so the value after it takes none.
  if (afterKey) {
    afterKey = false;
    return;
  }
  // A value outside any object or array has no neighbours to separate.
  if (firstInScope.empty()) return;
  if (!firstInScope.back()) text += ", ";
  firstInScope.back() = false;
}

void JsonWriter::BeginObject() {
  // Must run before the push, so that the comma is decided by the enclosing scope and not by the
  // new, empty one.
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
  // String calls Separate, which puts the comma before the key. Key "a", Number 1, Key "b" in a
  // new object thus give {"a": 1, "b": and the next value follows directly.
  String(name);
  text += ": ";
  afterKey = true;
}

size_t Utf8SequenceLength(const std::string& text, size_t at) {
  // `at` must be less than text.size(), because the lead byte is read without a check.
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data()) + at;
  const size_t left = text.size() - at;
  const unsigned char lead = bytes[0];
  if (lead < 0x80) return 1;
  // The second byte's range depends on the lead, so that no overlong form, surrogate or code
  // point past U+10FFFF passes.
  unsigned char low = 0x80, high = 0xBF;
  size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The length test comes first so that a sequence cut off by the end of the text is refused
  // before its missing bytes are read.
  if (left < length || bytes[1] < low || bytes[1] > high) return 0;
  for (size_t i = 2; i < length; i++)
    if (bytes[i] < 0x80 || bytes[i] > 0xBF) return 0;
  return length;
}

std::string ValidUtf8(const std::string& text) {
  static const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD
  std::string valid;
  valid.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    size_t length = Utf8SequenceLength(text, at);
    if (length == 0) {
      valid += kReplacement;
      // Moves on by one byte, so each bad byte gets its own mark: a three-byte sequence cut after
      // two bytes gives two.
      at++;
    } else {
      valid.append(text, at, length);
      at += length;
    }
  }
  return valid;
}

void JsonWriter::String(const std::string& value) {
  Separate();
  text += '"';
  // The unsigned type matters: as a signed char, bytes from 0x80 up would be negative and fall
  // under the control character test below.
  for (unsigned char c : ValidUtf8(value)) {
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

std::string FloatText(float value) {
  char text[32];
  // The float nearest 0.1 prints as 0.100000001.
  snprintf(text, sizeof(text), "%.9g", (double)value);
  return text;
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
  text += FloatText(value);
}

void JsonWriter::Bool(bool value) {
  Separate();
  text += value ? "true" : "false";
}

void JsonWriter::Null() {
  Separate();
  text += "null";
}

namespace {
std::string Escaped(const std::string& text, bool keepUtf8) {
  std::string escaped;
  for (size_t i = 0; i < text.size(); i++) {
    const unsigned char c = (unsigned char)text[i];
    // Byte 0x7F gets a length of 1 here, so the test for more than 1 leaves it to be escaped as
    // "\x7F". With `keepUtf8` false, the two bytes C3 A9 become "\xC3\xA9"; with it true they are
    // kept.
    const size_t sequence = keepUtf8 && c > 0x7E ? Utf8SequenceLength(text, i) : 0;
    if (sequence > 1) {
      escaped.append(text, i, sequence);
      // The loop's own i++ steps over the sequence's last byte.
      i += sequence - 1;
    } else if (c == '\\' || c == '"') {
      escaped += '\\';
      escaped += (char)c;
    } else if (c < 0x20 || c > 0x7E) {
      char code[8];
      snprintf(code, sizeof(code), "\\x%02X", c);
      escaped += code;
    } else {
      escaped += (char)c;
    }
  }
  return escaped;
}
}  // namespace

std::string EscapedText(const std::string& text) { return Escaped(text, false); }

std::string EscapedName(const std::string& name) { return Escaped(name, true); }
