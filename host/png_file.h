// PNG files through stb_image: 8-bit writes, 8- and 16-bit reads.
#pragma once

#include <string>
#include <vector>

// Writes `channels` 8-bit samples per pixel (1..4), rows top-down. False when it cannot.
bool WritePng8(const std::string& path, int width, int height, int channels,
               const unsigned char* samples);

// An image read from a file: RGBA, 16 bits per sample (8-bit files are scaled by 257).
struct Image16 {
  int width = 0;
  int height = 0;
  std::vector<unsigned short> rgba;
};
// False, with a reason, when the file cannot be read as a PNG.
bool ReadPng16(const std::string& path, Image16& image, std::string& reason);
