// Small pieces the mesh and image commands share.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Reads a decimal integer; false when `text` is not one or is outside [minimum, maximum].
bool ParseInt(const std::string& text, long long minimum, long long maximum, long long& value);

// Reads a finite decimal number as a float; false when `text` is not one.
bool ParseFloat(const std::string& text, float& value);
// Reads `count` finite numbers separated by commas ("1,0.5,0").
bool ParseFloats(const std::string& text, int count, float* values);
// A float in nine significant digits ("%.9g"), which read back give the same float.
std::string FloatText(float value);

// "1 node", "2 nodes", "0 nodes": the count with the word that agrees with it.
std::string Counted(long long count, const char* singular, const char* plural);
// "9,998": a count with its thousands grouped.
std::string GroupedNumber(long long count);

// `name` inside `folder`, joined with the folder's own separator: the last one it holds, "\"
// when it holds none; none is added after one it ends with ("out/" + "a.obj" is "out/a.obj").
std::string JoinedPath(const std::string& folder, const std::string& name);

// The length of the UTF-8 sequence that starts at text[at], or 0 when the bytes there are not
// one (a stray continuation byte, an overlong form, a surrogate, a cut sequence).
size_t Utf8SequenceLength(const std::string& text, size_t at);
// `text` with every byte that is not part of a UTF-8 sequence replaced by U+FFFD.
std::string ValidUtf8(const std::string& text);

// A text from outside (a library's, a node's name) as the text outputs print it, whole and on one
// line: a backslash, a double quote, control bytes and bytes outside ASCII are escaped ("\\",
// "\"", "\x0A"), so a NUL cuts nothing and a line break breaks no line.
std::string EscapedText(const std::string& text);
// A node's name the same way, but for its UTF-8 sequences, which are kept: a name in any script
// reads as itself, and only bytes that are no UTF-8 are escaped.
std::string EscapedName(const std::string& name);

// A JSON text written piece by piece. It is valid UTF-8 whatever the strings hold: quotes,
// backslashes and control characters are escaped, and bytes that are not UTF-8 (a material or
// node name in a file's own code page) are replaced by U+FFFD.
class JsonWriter {
 public:
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  void Key(const std::string& name);
  void String(const std::string& value);
  void Number(long long value);
  // Written so that it reads back as the same float; null for an infinity or NaN, which JSON
  // cannot hold.
  void Float(float value);
  void Bool(bool value);
  void Null();
  const std::string& Text() const { return text; }

 private:
  void Separate();
  std::string text;
  std::vector<bool> firstInScope;  // per open object or array: nothing written in it yet
  bool afterKey = false;
};
