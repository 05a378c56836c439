// An image as the host's image files hold it: four 16-bit samples (red, green, blue, alpha) per
// pixel, rows top-down. Builds without <windows.h> and the host's headers.
#pragma once

#include <cstdint>
#include <vector>

struct Image16 {
  int width = 0;
  int height = 0;
  std::vector<uint16_t> rgba;
  int bitDepth = 16;  // the bits of a sample in the file it came from: 8 (or fewer) gives 8
};

// The host's bitmaps take at most 65535 pixels a side.
const int kMaxImageSide = 65535;
// Images above this many pixels (1 GiB of 16-bit RGBA) are refused as too large for memory.
const int64_t kMaxImagePixels = int64_t(1) << 27;
