// The grey value of a line of 16-bit RGBA pixels, as MemoryBitmap::Get16Gray reads a mask: the
// integer (299 red + 587 green + 114 blue) / 1000, sixteen pixels at a time where the processor
// has AVX2, eight where it has SSE2.
#pragma once

#include <cstdint>

inline uint16_t GrayOfSamples(uint16_t red, uint16_t green, uint16_t blue) {
  return (uint16_t)((299u * red + 587u * green + 114u * blue) / 1000u);
}

// The instruction sets the line has a form for, narrowest first.
enum class GrayLineSet { kPlain, kSse2, kAvx2 };

// The widest set this processor runs, asked once as the host starts.
GrayLineSet WidestGrayLineSet();

// rgba: count pixels of four samples each; gray: count values. `set` must be no wider than
// WidestGrayLineSet().
void GrayLineWith(GrayLineSet set, const uint16_t* rgba, int count, uint16_t* gray);

inline void GrayLine(const uint16_t* rgba, int count, uint16_t* gray) {
  GrayLineWith(WidestGrayLineSet(), rgba, count, gray);
}
