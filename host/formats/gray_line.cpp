#include "formats/gray_line.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>

#include "hostsdk/processor_features.h"

// Built with SSE2 (formats/CMakeLists.txt): the host runs on x86-64 machines. AVX2 is asked for.
namespace {
const GrayLineSet widestSet = ProcessorHasAvx2() ? GrayLineSet::kAvx2 : GrayLineSet::kSse2;

// The weighted sums of four pixels, one per 32-bit lane: 299 red + 587 green + 114 blue, below
// 2^26.
inline __m128i WeightedSums(__m128i first, __m128i second) {
  const __m128i weights = _mm_setr_epi16(299, 587, 114, 0, 299, 587, 114, 0);
  __m128i low = _mm_mullo_epi16(first, weights);
  __m128i high = _mm_mulhi_epu16(first, weights);
  __m128i pixel0 = _mm_unpacklo_epi16(low, high);  // r0 g0 b0 0, weighted
  __m128i pixel1 = _mm_unpackhi_epi16(low, high);
  low = _mm_mullo_epi16(second, weights);
  high = _mm_mulhi_epu16(second, weights);
  __m128i pixel2 = _mm_unpacklo_epi16(low, high);
  __m128i pixel3 = _mm_unpackhi_epi16(low, high);
  // r0+b0 r1+b1 g0 g1 and r2+b2 r3+b3 g2 g3, then red and blue beside green.
  __m128i sums01 =
      _mm_add_epi32(_mm_unpacklo_epi32(pixel0, pixel1), _mm_unpackhi_epi32(pixel0, pixel1));
  __m128i sums23 =
      _mm_add_epi32(_mm_unpacklo_epi32(pixel2, pixel3), _mm_unpackhi_epi32(pixel2, pixel3));
  return _mm_add_epi32(_mm_unpacklo_epi64(sums01, sums23), _mm_unpackhi_epi64(sums01, sums23));
}

// n / 1000 in each 32-bit lane for n below 2^26: (n * 68719477) >> 36 is exact there, since
// 68719477 * 1000 exceeds 2^36 by only 264 (checked for every such n).
const unsigned kThousandth = 68719477;

inline __m128i DivideBy1000(__m128i sums) {
  const __m128i factor = _mm_set1_epi32(kThousandth);
  __m128i even = _mm_srli_epi64(_mm_mul_epu32(sums, factor), 36);
  __m128i odd = _mm_srli_epi64(_mm_mul_epu32(_mm_srli_epi64(sums, 32), factor), 36);
  return _mm_or_si128(even, _mm_slli_epi64(odd, 32));
}

__attribute__((target("avx2"))) inline __m256i DivideBy1000(__m256i sums) {
  const __m256i factor = _mm256_set1_epi32(kThousandth);
  __m256i even = _mm256_srli_epi64(_mm256_mul_epu32(sums, factor), 36);
  __m256i odd = _mm256_srli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(sums, 32), factor), 36);
  return _mm256_or_si256(even, _mm256_slli_epi64(odd, 32));
}

// 32-bit Windows keeps the stack 4-byte aligned; SSE2 spills need 16.
__attribute__((force_align_arg_pointer)) int GrayLineSse2(const uint16_t* rgba, int count,
                                                          uint16_t* gray) {
  const __m128i bias32 = _mm_set1_epi32(32768);
  const __m128i bias16 = _mm_set1_epi16(-32768);
  int x = 0;
  for (; x + 8 <= count; x += 8) {
    const __m128i* in = reinterpret_cast<const __m128i*>(rgba + 4 * x);
    __m128i low = DivideBy1000(WeightedSums(_mm_loadu_si128(in), _mm_loadu_si128(in + 1)));
    __m128i high = DivideBy1000(WeightedSums(_mm_loadu_si128(in + 2), _mm_loadu_si128(in + 3)));
    // Grey values up to 65535 through the signed pack: moved down by 32768 and back.
    __m128i packed = _mm_packs_epi32(_mm_sub_epi32(low, bias32), _mm_sub_epi32(high, bias32));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(gray + x), _mm_add_epi16(packed, bias16));
  }
  return x;
}

// The weighted sums of four pixels as pairs, red with green and blue with alpha (weight 0):
// pmaddwd multiplies signed words, so the samples go in moved down by 32768 (their top bit
// flipped), which takes 32768 * 1000 off each pixel's sum; the caller adds it back.
__attribute__((target("avx2"))) inline __m256i MovedPairSums(const __m256i* pixels) {
  const __m256i weights =
      _mm256_setr_epi16(299, 587, 114, 0, 299, 587, 114, 0, 299, 587, 114, 0, 299, 587, 114, 0);
  const __m256i topBit = _mm256_set1_epi16(-32768);
  return _mm256_madd_epi16(_mm256_xor_si256(_mm256_loadu_si256(pixels), topBit), weights);
}

// Sixteen pixels a turn; returns how many it took, a multiple of sixteen.
__attribute__((target("avx2"), force_align_arg_pointer)) int GrayLineAvx2(const uint16_t* rgba,
                                                                          int count,
                                                                          uint16_t* gray) {
  const __m256i moved = _mm256_set1_epi32(32768 * 1000);
  // The pairs' sums come out per half as pixels 0 1 4 5 | 2 3 6 7 (then 8 9 12 13 | 10 11 14
  // 15), and the pack keeps the halves apart: these put its 32-bit pairs of greys back in order.
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  int x = 0;
  for (; x + 16 <= count; x += 16) {
    const __m256i* in = reinterpret_cast<const __m256i*>(rgba + 4 * x);
    __m256i low =
        _mm256_add_epi32(_mm256_hadd_epi32(MovedPairSums(in), MovedPairSums(in + 1)), moved);
    __m256i high =
        _mm256_add_epi32(_mm256_hadd_epi32(MovedPairSums(in + 2), MovedPairSums(in + 3)), moved);
    // Greys up to 65535 fit the unsigned pack exactly.
    __m256i packed = _mm256_packus_epi32(DivideBy1000(low), DivideBy1000(high));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(gray + x),
                        _mm256_permutevar8x32_epi32(packed, order));
  }
  return x;
}
}  // namespace

GrayLineSet WidestGrayLineSet() { return widestSet; }

void GrayLineWith(GrayLineSet set, const uint16_t* rgba, int count, uint16_t* gray) {
  int x = 0;
  if (set == GrayLineSet::kAvx2) x = GrayLineAvx2(rgba, count, gray);
  // SSE2 takes what is left in eights: the whole line, or the last few after AVX2's sixteens.
  if (set != GrayLineSet::kPlain) x += GrayLineSse2(rgba + 4 * x, count - x, gray + x);
  for (; x < count; x++) gray[x] = GrayOfSamples(rgba[4 * x], rgba[4 * x + 1], rgba[4 * x + 2]);
}
#else
GrayLineSet WidestGrayLineSet() { return GrayLineSet::kPlain; }

void GrayLineWith(GrayLineSet, const uint16_t* rgba, int count, uint16_t* gray) {
  for (int x = 0; x < count; x++)
    gray[x] = GrayOfSamples(rgba[4 * x], rgba[4 * x + 1], rgba[4 * x + 2]);
}
#endif
