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
  // The single-bit calls are inline: mesh code calls them once per face or vertex.
  void Set(int i) {
    if (!Holds(i)) return ReportBadIndex(i);
    words[i >> 5] |= 1u << (i & 31);
  }
  void Clear(int i) {
    if (!Holds(i)) return ReportBadIndex(i);
    words[i >> 5] &= ~(1u << (i & 31));
  }
  void Set(int i, int value) {
    if (value)
      Set(i);
    else
      Clear(i);
  }
  int operator[](int i) const {
    if (!Holds(i)) {
      ReportBadIndex(i);
      return 0;
    }
    return (words[i >> 5] >> (i & 31)) & 1u;
  }

  int NumberSet() const;
  bool IsEmpty() const { return NumberSet() == 0; }
  bool operator==(const BitArray& other) const;

 private:
  bool Holds(int i) const { return (unsigned)i < (unsigned)bitCount; }
  void ReportBadIndex(int i) const;  // through assert1

  unsigned int* words;
  int bitCount;
};
