// PNG files in memory read as 16-bit RGBA, safely against hostile files. Builds without
// <windows.h> and the host's headers; the host glue (image_file.cpp) reads the file.
//
// The chunks are walked first, and nothing is decoded unless every chunk lies within the bytes,
// the header is sound, the size is within kMaxImageSide and kMaxImagePixels, and the image data
// could hold the pixels (deflate packs at most 1032 bytes into one). Non-interlaced 8- and 16-bit
// grey, grey-alpha, RGB and RGBA images without a transparency chunk, which renderers write, are
// then inflated by zlib a row at a time; every other kind (palettes, fewer than 8 bits, Adam7
// interlacing, tRNS) goes to stb_image. 8-bit samples become 16-bit ones by a factor of 257.
#pragma once

#include <cstddef>
#include <string>

#include "formats/image16.h"

enum class PngReadResult {
  kOk,
  kNotPng,     // no PNG signature
  kTruncated,  // a chunk runs past the end, or the file ends before IEND
  kBadHeader,  // no IHDR first, or one whose values PNG does not allow
  kTooWide,    // a side beyond kMaxImageSide
  kTooLarge,   // more than kMaxImagePixels pixels, or no memory for them
  kCorrupt,    // the image data does not decode to the pixels the header gives
};

struct PngReadFailure {
  int width = 0;  // from the header, once it was read
  int height = 0;
  std::string detail;  // what was wrong, for kCorrupt and kBadHeader
};

PngReadResult DecodePng16(const unsigned char* bytes, size_t size, Image16& image,
                          PngReadFailure& failure);

// The reason in a few words: "not a PNG file", "the file ends inside a chunk", ...
std::string DescribePngReadFailure(PngReadResult result, const PngReadFailure& failure);
