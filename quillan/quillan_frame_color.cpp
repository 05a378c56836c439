#include "quillan_frame_color.h"

#include <algorithm>

int QuillanFrameStep(int start, int end, int count) {
  if (count <= 0) return 0;
  // Integer division in C++ truncates toward zero, in both directions.
  return (end - start) / count;
}

uint16_t QuillanFrameValue(int start, int end, int step, int current) {
  // current may be any frame number: the product needs 64 bits.
  long long value = (long long)start + (long long)current * step;
  long long low = std::min(start, end);
  long long high = std::max(start, end);
  return (uint16_t)std::clamp(value, low, high);
}
