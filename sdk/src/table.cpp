/*
 * Resizes a block made of a header with its elements directly behind it, and frees a block while
 * clearing the caller's pointer to it.
 */
#include "hostsdk/table.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "allocation.h"

int TBSetCount(TableBlock** table, int count, int elementSize) {
  if (!table || count < 0 || elementSize <= 0) return 0;
  // Dividing rather than multiplying keeps the check itself from wrapping around.
  if ((size_t)count > (SIZE_MAX - sizeof(TableBlock)) / (size_t)elementSize) return 0;
  int oldCount = *table ? (*table)->count : 0;
  if (*table && (*table)->elementSize != elementSize) return 0;
  size_t bytes = sizeof(TableBlock) + (size_t)count * (size_t)elementSize;
  TableBlock* resized = static_cast<TableBlock*>(SdkReallocate(*table, bytes));
  if (!resized) return 0;
  if (count > oldCount) {
    char* elements = reinterpret_cast<char*>(resized + 1);
    // Only the added tail is zeroed: growing from 2 to 5 elements of 4 bytes clears element bytes
    // 8 to 19.
    memset(elements + (size_t)oldCount * elementSize, 0, (size_t)(count - oldCount) * elementSize);
  }
  resized->count = count;
  resized->elementSize = elementSize;
  *table = resized;
  return 1;
}

void zfree(void** block) {
  if (!block) return;
  free(*block);
  *block = nullptr;
}
