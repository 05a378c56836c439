// PNG files made in memory. Builds without <windows.h> and the host's headers; the host glue
// (image_file.cpp) writes them out.
//
// Each row's filter is the one whose bytes, taken as signed, sum smallest (the usual estimate of
// what deflates best), found in one pass over the row; zlib then deflates with its run-length
// strategy at level 1. Measured on a 4K frame (bench_quillan_command), that packs a flat fill
// and a matted render smaller than zlib's default strategy at level 6, in a fraction of its time;
// stb_image_write, which filters every row five times to choose, took longer than the whole
// decoding of the frame.
#pragma once

#include <cstdint>
#include <vector>

// `channels` 8-bit samples a pixel (1 grey, 2 grey-alpha, 3 RGB, 4 RGBA), rows top-down and
// packed. False when the sizes are out of range or memory is short.
bool EncodePng8(int width, int height, int channels, const uint8_t* samples,
                std::vector<uint8_t>& png);

// Four 16-bit samples a pixel (RGBA), rows top-down and packed. False as for EncodePng8.
bool EncodePng16(int width, int height, const uint16_t* rgba, std::vector<uint8_t>& png);

// The high bytes of four 16-bit samples a pixel, as an 8-bit RGBA PNG. False as for EncodePng8.
bool EncodePng8OfHighBytes(int width, int height, const uint16_t* rgba, std::vector<uint8_t>& png);
