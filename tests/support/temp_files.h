// Files for a test, in a fresh folder under the system's temporary folder.
#pragma once

#include <string>

class TempFolder {
 public:
  TempFolder();   // a new, empty folder
  ~TempFolder();  // removes it with everything in it
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path; }
  // The path of `name` in the folder.
  std::string File(const std::string& name) const { return path + "\\" + name; }
  // Writes `text` to `name` and returns its path.
  std::string Write(const std::string& name, const std::string& text) const;

 private:
  std::string path;
};

// The whole content of a file ("" when it cannot be read).
std::string ReadTextFile(const std::string& path);
