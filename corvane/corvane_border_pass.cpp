#include "corvane_border_pass.h"

#include <algorithm>
#include <new>

bool CorvaneMarkBits::Reset(int newCount) {
  words.reset();
  count = 0;
  if (newCount < 0) return false;
  words.reset(new (std::nothrow) uint32_t[(size_t)(newCount + 31) / 32 + 1]());
  if (!words) return false;
  count = newCount;
  return true;
}

std::unique_ptr<uint16_t[]> NewFirstIdTable(int vertexCount) {
  if (vertexCount <= 0) return nullptr;
  std::unique_ptr<uint16_t[]> table(new (std::nothrow) uint16_t[(size_t)vertexCount]);
  if (table) std::fill_n(table.get(), vertexCount, kNoMaterialId);
  return table;
}
