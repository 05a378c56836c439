// Reads the resources of a built library file: dialog templates, strings, bitmaps, version.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

struct DialogControl {
  int id;                 // -1 for controls without an id
  std::string className;  // upper case: "BUTTON", "STATIC", "EDIT", "COMBOBOX", "CUSTEDIT", ...
  std::string text;       // "#101" for a resource number (a bitmap of a picture control)
  int x, y, width, height;
  DWORD style;
};

struct DialogTemplate {
  DWORD style = 0;
  int x = 0, y = 0, width = 0, height = 0;
  std::string caption;
  int fontPoints = 0;
  std::string fontName;
  std::vector<DialogControl> controls;
};

class ResourceFile {
 public:
  explicit ResourceFile(const std::string& path);  // loaded as data, nothing of it runs
  ~ResourceFile();
  ResourceFile(const ResourceFile&) = delete;
  ResourceFile& operator=(const ResourceFile&) = delete;
  bool IsOpen() const { return module != nullptr; }

  // False when the library has no such dialog in US English or it cannot be parsed.
  bool ReadDialog(int id, DialogTemplate& dialog) const;
  // Every string of the table (US English), by id.
  std::map<int, std::string> Strings() const;
  // Width, height and bits per pixel of a bitmap; false when there is none.
  bool BitmapFormat(int id, int& width, int& height, int& bitsPerPixel) const;
  // The bitmap resource's bytes ("" when there is none).
  std::string BitmapBytes(int id) const;
  // "a.b.c.d" of the fixed file version ("" when there is none).
  std::string FileVersion() const;

 private:
  std::string path;
  HMODULE module;
};
