// The colour of a channel on a frame: start and end of the run, the frame count and the current
// frame, and the value the fill must give. Shared by the tests of the filter through the host and
// the native tests of the arithmetic.
#pragma once

struct FrameColorCase {
  int start, end, count, current, expected;
  const char* why;
};

inline const FrameColorCase kFrameColorCases[] = {
    {2000, 1000, 3, 0, 2000, "frame 0 is the start"},
    {2000, 1000, 3, 1, 1667, "a falling step truncates toward zero: -333"},
    {2000, 1000, 3, 2, 1334, ""},
    {1000, 2000, 3, 1, 1333, "a rising step truncates toward zero: 333"},
    {1000, 2000, 3, 2, 1666, "the end is reached only at frame count"},
    {0, 65535, 2, 1, 32767, ""},
    {700, 700, 5, 4, 700, "equal channels: step 0"},
    {100, 900, 1, 0, 100, "count 1: frame 0 is the start"},
    {100, 900, 0, 3, 100, "count 0: every frame takes the start"},
    {100, 900, -4, 2, 100, "a negative count: every frame takes the start"},
    {1000, 2000, 3, 5, 2000, "past the range: clamped to the end"},
    {2000, 1000, 3, 4, 1000, "past the range, falling: clamped to the end"},
    {1000, 2000, 3, -1, 1000, "before the range: clamped to the start"},
    {0, 65535, 2, 3, 65535, "no wrap to the low 16 bits of 98301"},
    {0, 65535, 2, 2147483647, 65535, "the largest frame number"},
};
