// PNG files made in memory. Builds without <windows.h> and the host's headers; the host glue
// (image_file.cpp) writes them out.
//
// Both encoders choose each row's filter by the smallest sum of its bytes as signed values (the
// usual estimate of what compresses best) and deflate with zlib's run-length strategy at level 1:
// on 4K frames it packed a flat fill and a matted render smaller than level 6 of the default
// strategy, at a third of its time (bench_quillan_command prints what a frame costs).
#pragma once

#include <cstdint>
#include <vector>

// `channels` 8-bit samples a pixel (1 grey, 2 grey-alpha, 3 RGB, 4 RGBA), rows top-down and
// packed, through stb_image_write. False when the sizes are out of range or memory is short.
bool EncodePng8(int width, int height, int channels, const uint8_t* samples,
                std::vector<uint8_t>& png);

// Four 16-bit samples a pixel (RGBA), rows top-down and packed. False as for EncodePng8.
bool EncodePng16(int width, int height, const uint16_t* rgba, std::vector<uint8_t>& png);
