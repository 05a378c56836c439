#include "formats/memory_bitmap.h"

#include <cstring>
#include <new>

namespace {
const int kMaxSide = 65535;  // Width() and Height() are 16-bit
}

bool MemoryBitmap::Allocate(int newWidth, int newHeight) {
  width = 0;
  height = 0;
  pixels.clear();
  pixels.shrink_to_fit();
  writeCount = 0;
  largestGrayRead = 0;
  if (newWidth < 1 || newWidth > kMaxSide || newHeight < 1 || newHeight > kMaxSide) return false;
  try {
    pixels.assign((size_t)newWidth * newHeight, BMM_Color_64{0, 0, 0, 0});
  } catch (const std::bad_alloc&) {
    return false;
  }
  width = (WORD)newWidth;
  height = (WORD)newHeight;
  return true;
}

bool MemoryBitmap::Assign(const Image16& image) {
  if ((long long)image.rgba.size() != (long long)image.width * image.height * 4) return false;
  Allocate(0, 0);  // no image until the copy is made, and the counters of a new one
  if (image.width < 1 || image.width > kMaxSide || image.height < 1 || image.height > kMaxSide)
    return false;
  // A pixel is its four samples in RGBA order, so the image's samples copy over whole, straight
  // into new memory: zeroing it first would touch a 4K frame's 66 MB twice.
  static_assert(sizeof(BMM_Color_64) == 4 * sizeof(unsigned short), "a pixel is four samples");
  const BMM_Color_64* first = reinterpret_cast<const BMM_Color_64*>(image.rgba.data());
  try {
    pixels.assign(first, first + (size_t)image.width * image.height);
  } catch (const std::bad_alloc&) {
    pixels.clear();
    return false;
  }
  width = (WORD)image.width;
  height = (WORD)image.height;
  return true;
}

bool MemoryBitmap::InRange(int x, int y, int count) const {
  if (y < 0 || y >= height || x < 0 || count < 0) return false;
  return (long long)x + count <= width;
}

BMM_Color_64* MemoryBitmap::Pixel(int x, int y) {
  if (!InRange(x, y, 1)) return nullptr;
  return &pixels[(size_t)y * width + x];
}

void MemoryBitmap::Fill(BMM_Color_64 color) {
  for (BMM_Color_64& pixel : pixels) pixel = color;
}

int MemoryBitmap::GetPixels(int x, int y, int count, BMM_Color_64* out) {
  if (!out || !InRange(x, y, count) || y == failReadLine) return 0;
  memcpy(out, &pixels[(size_t)y * width + x], (size_t)count * sizeof(BMM_Color_64));
  return 1;
}

int MemoryBitmap::Get16Gray(int x, int y, int count, WORD* values) {
  if (count > largestGrayRead) largestGrayRead = count;
  if (!values || !InRange(x, y, count) || y == failGrayLine) return 0;
  static_assert(sizeof(BMM_Color_64) == 4 * sizeof(uint16_t), "a pixel is four samples");
  GrayLine(reinterpret_cast<const uint16_t*>(&pixels[(size_t)y * width + x]), count, values);
  return 1;
}

int MemoryBitmap::PutPixels(int x, int y, int count, BMM_Color_64* in) {
  if (!in || !InRange(x, y, count) || y == failWriteLine) return 0;
  memcpy(&pixels[(size_t)y * width + x], in, (size_t)count * sizeof(BMM_Color_64));
  writeCount++;
  return 1;
}
