// PNG files made in memory. Builds without <windows.h> and the host's headers; the host glue
// (image_file.cpp) writes them out.
//
// Each row's filter is the one whose bytes' histogram has the least entropy (a row equal to the
// one above takes Up at once), and zlib deflates at level 1 with the strategy that packs eight
// strips of the picture smaller: its run-length matches for a render, its full search for a
// drawing of lines. Measured on a 4K frame and on a drawing of 10,000 helpers (make bench), that
// writes smaller files than ImageMagick and cairo; the smallest sum of the bytes taken as signed
// with run-length deflate alone left the drawing at 2.4 times cairo's size. Rows equal to the one
// above are deflated once for each kPngRepeatedRunBytes of a run of them, and the bytes repeated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

const size_t kPngRepeatedRunBytes = 4 << 20;

// `channels` 8-bit samples a pixel (1 grey, 2 grey-alpha, 3 RGB, 4 RGBA), rows top-down and
// packed. False when the sizes are out of range or memory is short.
bool EncodePng8(int width, int height, int channels, const uint8_t* samples,
                std::vector<uint8_t>& png);

// Four 16-bit samples a pixel (RGBA), rows top-down and packed. False as for EncodePng8.
bool EncodePng16(int width, int height, const uint16_t* rgba, std::vector<uint8_t>& png);

// The high bytes of four 16-bit samples a pixel, as an 8-bit RGBA PNG. False as for EncodePng8.
bool EncodePng8OfHighBytes(int width, int height, const uint16_t* rgba, std::vector<uint8_t>& png);
