// The host's bitmap in memory: the frame that Video Post hands a filter, and its mask.
//
// Lines are read and written whole or in part; every call checks its range and its buffer and
// returns 1 on success, 0 otherwise. Tests can make one line's read, grey read or write fail.
#pragma once

#include <vector>

#include "formats/gray_line.h"
#include "formats/image16.h"
#include "hostsdk/bitmap.h"

class MemoryBitmap : public Bitmap {
 public:
  MemoryBitmap() = default;  // holds no image: 0 by 0

  // Makes an image of width x height pixels, all zero. False (and no image) when a side is
  // outside 1..65535 or the memory cannot be had.
  bool Allocate(int width, int height);
  // Copies the pixels of an image read from a file; false as for Allocate.
  bool Assign(const Image16& image);
  // Takes the image's samples over without copying them, leaving `image` without samples. False
  // as for Assign, with `image` as it was.
  bool Take(Image16& image);

  WORD Width() override { return width; }
  WORD Height() override { return height; }
  int GetPixels(int x, int y, int count, BMM_Color_64* pixels) override;
  int Get16Gray(int x, int y, int count, WORD* values) override;
  int PutPixels(int x, int y, int count, BMM_Color_64* pixels) override;

  // Direct access for the host and tests; null outside the image.
  BMM_Color_64* Pixel(int x, int y);
  BMM_Color_64* Line(int y) { return Pixel(0, y); }
  void Fill(BMM_Color_64 color);

  // Makes the next calls of one kind on line `y` fail (return 0); -1 disarms.
  void FailLineReadAt(int y) { failReadLine = y; }
  void FailGrayReadAt(int y) { failGrayLine = y; }
  void FailWriteAt(int y) { failWriteLine = y; }

  // Lines written by PutPixels since the image was made.
  int WriteCount() const { return writeCount; }
  // The largest count a Get16Gray call asked for since the image was made: what the caller's
  // buffer had to hold.
  int LargestGrayRead() const { return largestGrayRead; }

 private:
  bool InRange(int x, int y, int count) const;
  BMM_Color_64* PixelAt(int x, int y) {
    return reinterpret_cast<BMM_Color_64*>(&samples[((size_t)y * width + x) * 4]);
  }

  WORD width = 0;
  WORD height = 0;
  // Four samples a pixel in RGBA order, a BMM_Color_64's layout, so that an image read from a
  // file can be taken over as it is.
  std::vector<uint16_t> samples;
  int failReadLine = -1;
  int failGrayLine = -1;
  int failWriteLine = -1;
  int writeCount = 0;
  int largestGrayRead = 0;
};

// The 16-bit grey of a pixel: (299 R + 587 G + 114 B) / 1000, truncated, so that a grey pixel
// gives its own value.
inline WORD GrayOf(const BMM_Color_64& pixel) { return GrayOfSamples(pixel.r, pixel.g, pixel.b); }
