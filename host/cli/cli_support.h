// Small pieces the mesh and image commands share.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// "box" for "C:\models\box.obj" or "box.obj".
std::string FileStem(const std::string& path);

// Reads a decimal integer; false when `text` is not one or is outside [minimum, maximum].
bool ParseInt(const std::string& text, long long minimum, long long maximum, long long& value);

// Reads a finite decimal number as a float; false when `text` is not one.
bool ParseFloat(const std::string& text, float& value);
// Reads `count` finite numbers separated by commas ("1,0.5,0").
bool ParseFloats(const std::string& text, int count, float* values);

// A JSON text written piece by piece; strings are escaped.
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
  // Writes the text and a newline to `path`; false when the file cannot be written.
  bool WriteFile(const std::string& path) const;

 private:
  void Separate();
  std::string text;
  std::vector<bool> firstInScope;  // per open object or array: nothing written in it yet
  bool afterKey = false;
};

// Outputs are written under a temporary name beside their place and moved there only once
// everything succeeded, so that a failure leaves no new file and no old one changed.
// The temporary name for `path`: "out.json" gives "out.json.<process id>.partial".
std::string TemporaryPathBeside(const std::string& path);
// Moves a finished temporary file onto `path`, replacing what is there. False, with the
// system's reason, when it cannot.
bool MoveIntoPlace(const std::string& temporaryPath, const std::string& path, std::string& reason);
