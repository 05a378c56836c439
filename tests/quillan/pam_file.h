// Reads the 16-bit RGBA PAM files that plughost quillan writes.
#pragma once

#include <string>
#include <vector>

struct Pam16 {
  int width = 0;
  int height = 0;
  std::vector<unsigned short> rgba;  // four samples per pixel, rows top-down
  const unsigned short* Pixel(int x, int y) const { return &rgba[((size_t)y * width + x) * 4]; }
};

// False when the file is not a P7 file of depth 4, maxval 65535, with all its samples.
bool ReadPam16(const std::string& path, Pam16& image);
