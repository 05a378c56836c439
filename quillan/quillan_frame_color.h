// The colour of one frame of the fill, one channel at a time. Plain integers, no Windows types.
//
// A channel runs from `start` (frame 0) towards `end` in equal steps:
//   step  = (end - start) / count, truncated toward zero (computed once per frame),
//   value = start + current * step.
// Because the step is truncated first, the run reaches `end` only when the difference divides
// evenly, and then only at frame `count`: start 1000, end 2000, count 3 gives 1000, 1333, 1666.
//
// Two cases the formula alone does not settle, decided here:
// - A count of 0 or less gives no step: every frame takes the start value.
// - A current frame outside 0..count-1 would take the formula past `end` (or before `start`)
//   and, stored in 16 bits, wrap round to an unrelated colour. The value is clamped between
//   start and end instead; inside the range the clamp never changes it.
#pragma once

#include <cstdint>

int QuillanFrameStep(int start, int end, int count);
uint16_t QuillanFrameValue(int start, int end, int step, int current);
