/*
 * Keeps a set of bits in 32-bit heap words, where a null block goes with a size of zero. Sized
 * construction, copying and resizing all go through SetSize, which replaces the old block only
 * once the new, zeroed one has been allocated. Counting and comparing work on whole words, and so
 * rely on the bits past the size being clear.
 */
#include "hostsdk/bitarray.h"

#include <cstdlib>
#include <cstring>

#include "allocation.h"
#include "hostsdk/debug.h"

namespace {
const int kBitsPerWord = 32;

// Rounds up: 33 bits take (33 + 31) / 32 = 2 words, and 0 bits take none.
int WordCount(int bitCount) { return (bitCount + kBitsPerWord - 1) / kBitsPerWord; }

int CountBits(unsigned int word) { return __builtin_popcount(word); }
}  // namespace

BitArray::BitArray() : words(nullptr), bitCount(0) {}

BitArray::BitArray(int count) : words(nullptr), bitCount(0) { SetSize(count); }

BitArray::BitArray(const BitArray& other) : words(nullptr), bitCount(0) { *this = other; }

BitArray::~BitArray() { free(words); }

BitArray& BitArray::operator=(const BitArray& other) {
  if (this == &other) return *this;
  if (!SetSize(other.bitCount)) return *this;
  if (bitCount > 0) memcpy(words, other.words, WordCount(bitCount) * sizeof(unsigned int));
  return *this;
}

bool BitArray::SetSize(int count, int keepBits) {
  if (count < 0) count = 0;
  int newWords = WordCount(count);
  unsigned int* resized = nullptr;
  if (newWords > 0) {
    resized = static_cast<unsigned int*>(SdkAllocateZeroed(newWords, sizeof(unsigned int)));
    if (!resized) return false;
  }
  if (keepBits && words && resized) {
    // Whole words are copied, so bits past a smaller size can come along: going from 40 bits to 35
    // copies both words, and the mask below, (1 << 3) - 1 = 7, clears old bits 35 to 39.
    int keptWords = WordCount(count < bitCount ? count : bitCount);
    memcpy(resized, words, keptWords * sizeof(unsigned int));
  }
  free(words);
  words = resized;
  bitCount = count;
  // Bits past the size in the last word stay clear, so that NumberSet and == can count words.
  int tailBits = count % kBitsPerWord;
  if (words && tailBits) words[newWords - 1] &= (1u << tailBits) - 1u;
  return true;
}

void BitArray::ClearAll() {
  if (words) memset(words, 0, WordCount(bitCount) * sizeof(unsigned int));
}

void BitArray::SetAll() {
  if (!words) return;
  int wordCount = WordCount(bitCount);
  memset(words, 0xFF, wordCount * sizeof(unsigned int));
  int tailBits = bitCount % kBitsPerWord;
  // The memset has also set the bits past the size; with 40 bits, the last word becomes 0xFF.
  if (tailBits) words[wordCount - 1] = (1u << tailBits) - 1u;
}

void BitArray::ReportBadIndex(int) const { assert1(__LINE__, __FILE__); }

int BitArray::NumberSet() const {
  int count = 0;
  int wordCount = WordCount(bitCount);
  for (int w = 0; w < wordCount; w++) count += CountBits(words[w]);
  return count;
}

bool BitArray::operator==(const BitArray& other) const {
  if (bitCount != other.bitCount) return false;
  if (bitCount == 0) return true;
  return memcmp(words, other.words, WordCount(bitCount) * sizeof(unsigned int)) == 0;
}
