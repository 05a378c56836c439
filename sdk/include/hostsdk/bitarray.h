// A fixed-size set of bits.
// Indices outside 0..GetSize()-1 are a caller's bug: they are ignored (reading gives 0) and
// reported through assert1, so a test sees them.
#pragma once

#include "export.h"

class HOSTSDK_API BitArray {
 public:
  BitArray();
  explicit BitArray(int bitCount);
  BitArray(const BitArray& other);
  ~BitArray();
  BitArray& operator=(const BitArray& other);  // takes size and bits

  // Resizes to bitCount bits (negative counts as 0). With keepBits the bits below the smaller
  // size keep their values; new bits are clear. Returns false, leaving the set as it was, when
  // the memory cannot be had.
  bool SetSize(int bitCount, int keepBits = 0);
  int GetSize() const { return bitCount; }

  void ClearAll();
  void SetAll();
  void Set(int i);
  void Set(int i, int value);
  void Clear(int i);
  int operator[](int i) const;

  int NumberSet() const;
  bool IsEmpty() const { return NumberSet() == 0; }
  bool operator==(const BitArray& other) const;

 private:
  unsigned int* words;
  int bitCount;
};
