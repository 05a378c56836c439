// Host tables: growable blocks of elements allocated by the SDK.
#pragma once

#include "export.h"

// The block header; count elements of elementSize bytes follow it, 8-byte aligned.
struct TableBlock {
  int count;
  int elementSize;
};

// Sets the table to count elements of elementSize bytes. Elements below the old count keep their
// bytes, new elements are zero. *table may be null (a new table). Returns non-zero on success; on
// a negative count, a non-positive element size or no memory, returns 0 and leaves *table as it
// was.
HOSTSDK_API int TBSetCount(TableBlock** table, int count, int elementSize);

// Frees a block the SDK allocated (a table, or memory of another SDK call that says so) and sets
// the pointer to null. A null pointer is fine.
HOSTSDK_API void zfree(void** block);

// A typed table over TBSetCount and zfree, freed when it goes out of scope.
template <class T>
class Tab {
 public:
  Tab() : block(nullptr) {}
  ~Tab() { zfree(reinterpret_cast<void**>(&block)); }
  Tab(const Tab&) = delete;
  Tab& operator=(const Tab&) = delete;

  int SetCount(int count) { return TBSetCount(&block, count, (int)sizeof(T)); }
  int Count() const { return block ? block->count : 0; }
  T* Addr(int i) { return reinterpret_cast<T*>(block + 1) + i; }
  T& operator[](int i) { return *Addr(i); }
  void Free() { zfree(reinterpret_cast<void**>(&block)); }

 private:
  static_assert(sizeof(TableBlock) == 8, "elements must start 8-byte aligned");
  TableBlock* block;
};
