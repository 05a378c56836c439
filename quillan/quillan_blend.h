// The masked blend of a line of pixels with SSE2, two pixels at a time. Plain integers, no
// Windows types.
//
// For each pixel with mask value m, and each of red, green and blue with frame value c and
// pixel value v, this gives exactly what the host's integer Lerp(c, v, m) gives,
// c + (v - c) * m / 65535 truncated toward zero; alpha stays as read. Mask values from 65530 up
// keep all four channels as read, and 0 gives the pure colour (Lerp with weight 0).
#pragma once

#include <cstdint>

// `rgba` holds four channels per pixel (red, green, blue, alpha), `mask` one value per pixel.
// Blends the pixels from 0 up to the largest even number not above `pixelCount` and returns that
// number; the caller finishes the rest. Only for a processor with SSE2.
int QuillanBlendPairsSse2(uint16_t* rgba, const uint16_t* mask, int pixelCount, uint16_t red,
                          uint16_t green, uint16_t blue);
