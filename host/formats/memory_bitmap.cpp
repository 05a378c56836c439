/*
 * Keeps one image as a flat array of samples, line after line, and copies checked stretches of a
 * line in and out. Each way of bringing in an image drops the old one first and sets the size
 * last, so a failure after that point leaves 0 by 0, which every range check refuses. Lines armed
 * to fail stay armed across a new image.
 */
#include "formats/memory_bitmap.h"

#include <cstring>
#include <new>

namespace {
const int kMaxSide = 65535;  // Width() and Height() are 16-bit
static_assert(sizeof(BMM_Color_64) == 4 * sizeof(uint16_t), "a pixel is four samples");

bool SidesAllowed(int width, int height) {
  return width >= 1 && width <= kMaxSide && height >= 1 && height <= kMaxSide;
}

bool SamplesFit(const Image16& image) {
  // The product is taken in 64 bits: 65535 x 65535 x 4 is 17179344900, far beyond an int.
  return (long long)image.rgba.size() == (long long)image.width * image.height * 4;
}
}  // namespace

bool MemoryBitmap::Allocate(int newWidth, int newHeight) {
  width = 0;
  height = 0;
  samples.clear();
  // clear() alone keeps the capacity; this asks for the old memory back before the new image needs
  // its own.
  samples.shrink_to_fit();
  writeCount = 0;
  largestGrayRead = 0;
  if (!SidesAllowed(newWidth, newHeight)) return false;
  try {
    samples.assign((size_t)newWidth * newHeight * 4, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  width = (WORD)newWidth;
  height = (WORD)newHeight;
  return true;
}

bool MemoryBitmap::Assign(const Image16& image) {
  if (!SamplesFit(image)) return false;
  Allocate(0, 0);  // no image until the copy is made, and the counters of a new one
  if (!SidesAllowed(image.width, image.height)) return false;
  // The samples copy over whole, straight into new memory: zeroing it first would touch a 4K
  // frame's 66 MB twice.
  try {
    samples.assign(image.rgba.begin(), image.rgba.end());
  } catch (const std::bad_alloc&) {
    samples.clear();
    return false;
  }
  width = (WORD)image.width;
  height = (WORD)image.height;
  return true;
}

bool MemoryBitmap::Take(Image16& image) {
  if (!SamplesFit(image)) return false;
  Allocate(0, 0);
  if (!SidesAllowed(image.width, image.height)) return false;
  // `samples` is empty by now, so the swap takes the pixels without allocating, and no bad_alloc
  // has to be caught.
  samples.swap(image.rgba);
  image.rgba.clear();
  image.rgba.shrink_to_fit();
  width = (WORD)image.width;
  height = (WORD)image.height;
  return true;
}

bool MemoryBitmap::InRange(int x, int y, int count) const {
  if (y < 0 || y >= height || x < 0 || count < 0) return false;
  // Added in 64 bits so that a huge count cannot wrap. In a line of 100, x 90 with count 10 passes
  // and 11 does not.
  return (long long)x + count <= width;
}

BMM_Color_64* MemoryBitmap::Pixel(int x, int y) {
  if (!InRange(x, y, 1)) return nullptr;
  return PixelAt(x, y);
}

void MemoryBitmap::Fill(BMM_Color_64 color) {
  for (size_t i = 0; i < samples.size(); i += 4) {
    samples[i] = color.r;
    samples[i + 1] = color.g;
    samples[i + 2] = color.b;
    samples[i + 3] = color.a;
  }
}

int MemoryBitmap::GetPixels(int x, int y, int count, BMM_Color_64* out) {
  if (!out || !InRange(x, y, count) || y == failReadLine) return 0;
  memcpy(out, PixelAt(x, y), (size_t)count * sizeof(BMM_Color_64));
  return 1;
}

int MemoryBitmap::Get16Gray(int x, int y, int count, WORD* values) {
  // Recorded before the checks, so refused requests count too.
  if (count > largestGrayRead) largestGrayRead = count;
  if (!values || !InRange(x, y, count) || y == failGrayLine) return 0;
  GrayLine(&samples[((size_t)y * width + x) * 4], count, values);
  return 1;
}

int MemoryBitmap::PutPixels(int x, int y, int count, BMM_Color_64* in) {
  if (!in || !InRange(x, y, count) || y == failWriteLine) return 0;
  memcpy(PixelAt(x, y), in, (size_t)count * sizeof(BMM_Color_64));
  // Counts successful calls: a line written in two parts adds 2.
  writeCount++;
  return 1;
}
