// The grey value of a line of 16-bit RGBA pixels, as MemoryBitmap::Get16Gray reads a mask: the
// integer (299 red + 587 green + 114 blue) / 1000, eight pixels at a time where the processor
// has SSE2.
#pragma once

#include <cstdint>

inline uint16_t GrayOfSamples(uint16_t red, uint16_t green, uint16_t blue) {
  return (uint16_t)((299u * red + 587u * green + 114u * blue) / 1000u);
}

// rgba: count pixels of four samples each; gray: count values.
void GrayLine(const uint16_t* rgba, int count, uint16_t* gray);
