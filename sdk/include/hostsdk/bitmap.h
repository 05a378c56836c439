// Bitmaps of 64-bit pixels, implemented by the host.
#pragma once

#include "types.h"

// Four 16-bit channels on the scale 0..65535.
struct BMM_Color_64 {
  WORD r, g, b, a;
};
static_assert(sizeof(BMM_Color_64) == 8, "a pixel is 64 bits");

// Line reads and writes return exactly 1 on success and 0 on failure (a line or a range outside
// the image, a null buffer).
class Bitmap {
 public:
  virtual ~Bitmap() {}
  virtual WORD Width() = 0;   // 0 for a bitmap without an image
  virtual WORD Height() = 0;  // 0 for a bitmap without an image
  virtual int GetPixels(int x, int y, int count, BMM_Color_64* pixels) = 0;
  // 16-bit grey values: (299 R + 587 G + 114 B) / 1000, truncated.
  virtual int Get16Gray(int x, int y, int count, WORD* values) = 0;
  virtual int PutPixels(int x, int y, int count, BMM_Color_64* pixels) = 0;
};
