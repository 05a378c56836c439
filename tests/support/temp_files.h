// Files for a test, in a fresh folder under the system's temporary folder. Names are UTF-8, and
// reach the files through their wide names, as the host's own do.
#pragma once

#include <string>
#include <vector>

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
  // The names in the folder (or in its subfolder of that name), in the system's order; a file
  // left behind by a command shows here.
  std::vector<std::string> Names(const std::string& subfolder = "") const;

 private:
  std::string path;
};

// The whole content of a file ("" when it cannot be read).
std::string ReadTextFile(const std::string& path);
