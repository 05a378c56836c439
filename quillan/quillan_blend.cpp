#include "quillan_blend.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>

#include "hostsdk/processor_features.h"

namespace {
QuillanBlendSet FindWidestSet() {
  if (!ProcessorHasSse2()) return QuillanBlendSet::kNone;
  return ProcessorHasAvx2() ? QuillanBlendSet::kAvx2 : QuillanBlendSet::kSse2;
}

// Asked once, as the library loads: in a virtual machine cpuid can cost as much as a line.
const QuillanBlendSet widestSet = FindWidestSet();

// Two pixels blended towards `color` (the frame colour in every pixel's lanes, 0 in its alpha
// lane) through `weights` (each pixel's weight in its colour lanes, 65535 in its alpha lane). At
// weight 65535 the blend gives the channel back exactly (q is d), so a weight of 65535 keeps a
// channel as read: the caller gives it to alpha and to every pixel whose mask keeps the image.
__attribute__((target("sse2"))) inline __m128i BlendTwo(__m128i pixels, __m128i weights,
                                                        __m128i color) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i ones = _mm_set1_epi16(-1);
  __m128i above = _mm_subs_epu16(pixels, color);
  __m128i below = _mm_subs_epu16(color, pixels);
  __m128i difference = _mm_or_si128(above, below);
  __m128i high = _mm_mulhi_epu16(difference, weights);
  __m128i low = _mm_mullo_epi16(difference, weights);
  // (p + (p >> 16) + 1) >> 16 is high, plus one where low + high + 1 carries out of 16 bits,
  // that is where low + high reaches 65535, where their saturating sum is all ones.
  __m128i quotient = _mm_sub_epi16(high, _mm_cmpeq_epi16(_mm_adds_epu16(low, high), ones));
  // -1 where the channel is at least the colour: there the quotient is added, (q ^ -1) + 1 = -q
  // taken off; elsewhere q itself is taken off.
  __m128i atLeast = _mm_cmpeq_epi16(below, zero);
  return _mm_sub_epi16(color, _mm_sub_epi16(_mm_xor_si128(quotient, atLeast), atLeast));
}

// BlendTwo's arithmetic on four pixels.
__attribute__((target("avx2"))) inline __m256i BlendFour(__m256i pixels, __m256i weights,
                                                         __m256i color) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i ones = _mm256_set1_epi16(-1);
  __m256i above = _mm256_subs_epu16(pixels, color);
  __m256i below = _mm256_subs_epu16(color, pixels);
  __m256i difference = _mm256_or_si256(above, below);
  __m256i high = _mm256_mulhi_epu16(difference, weights);
  __m256i low = _mm256_mullo_epi16(difference, weights);
  __m256i quotient = _mm256_sub_epi16(high, _mm256_cmpeq_epi16(_mm256_adds_epu16(low, high), ones));
  __m256i atLeast = _mm256_cmpeq_epi16(below, zero);
  return _mm256_sub_epi16(color, _mm256_sub_epi16(_mm256_xor_si256(quotient, atLeast), atLeast));
}

// 32-bit Windows keeps the stack 4-byte aligned; SSE2 spills need 16.
__attribute__((target("sse2"), force_align_arg_pointer)) int BlendSse2(QuillanPixel* line,
                                                                       const uint16_t* mask,
                                                                       int width, uint16_t red,
                                                                       uint16_t green,
                                                                       uint16_t blue) {
  const __m128i color = _mm_setr_epi16((short)red, (short)green, (short)blue, 0, (short)red,
                                       (short)green, (short)blue, 0);
  const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
  const __m128i lastBlended = _mm_set1_epi16((short)(kQuillanMaskKeepsImage - 1));
  int x = 0;
  for (; x + 4 <= width; x += 4) {
    __m128i weights = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(mask + x));
    // Mask values that keep the image weigh 65535: -1 where a value is above 65529.
    __m128i keeps =
        _mm_xor_si128(_mm_cmpeq_epi16(_mm_subs_epu16(weights, lastBlended), _mm_setzero_si128()),
                      _mm_set1_epi16(-1));
    weights = _mm_or_si128(weights, keeps);
    weights = _mm_unpacklo_epi16(weights, weights);  // m0 m0 m1 m1 m2 m2 m3 m3
    __m128i* pixels = reinterpret_cast<__m128i*>(line + x);
    __m128i first = _mm_loadu_si128(pixels);
    __m128i second = _mm_loadu_si128(pixels + 1);
    first = BlendTwo(first, _mm_or_si128(_mm_unpacklo_epi32(weights, weights), alphaLanes), color);
    second =
        BlendTwo(second, _mm_or_si128(_mm_unpackhi_epi32(weights, weights), alphaLanes), color);
    _mm_storeu_si128(pixels, first);
    _mm_storeu_si128(pixels + 1, second);
  }
  return x;
}

// Eight pixels a turn; returns how many it blended, a multiple of eight.
__attribute__((target("avx2"), force_align_arg_pointer)) int BlendAvx2(QuillanPixel* line,
                                                                       const uint16_t* mask,
                                                                       int width, uint16_t red,
                                                                       uint16_t green,
                                                                       uint16_t blue) {
  const short r = (short)red, g = (short)green, b = (short)blue;
  const __m256i color = _mm256_setr_epi16(r, g, b, 0, r, g, b, 0, r, g, b, 0, r, g, b, 0);
  const __m256i alphaLanes = _mm256_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1);
  // Byte shuffles that give each of four pixels its weight in its four lanes, from the eight
  // weights repeated in both halves: pixels 0 and 1 in the low half, 2 and 3 in the high one,
  // and 4 to 7 the same way. A shuffle reaches only within its own half.
  const __m256i firstFour = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 2, 3, 2, 3, 2, 3, 2, 3, 4, 5,
                                             4, 5, 4, 5, 4, 5, 6, 7, 6, 7, 6, 7, 6, 7);
  const __m256i lastFour =
      _mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 10, 11, 10, 11, 10, 11, 10, 11, 12, 13, 12, 13, 12,
                       13, 12, 13, 14, 15, 14, 15, 14, 15, 14, 15);
  const __m128i keepFrom = _mm_set1_epi16((short)kQuillanMaskKeepsImage);
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    __m128i weights = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + x));
    // Mask values that keep the image weigh 65535: -1 where max(m, 65530) is m.
    weights = _mm_or_si128(weights, _mm_cmpeq_epi16(_mm_max_epu16(weights, keepFrom), weights));
    const __m256i both = _mm256_broadcastsi128_si256(weights);
    __m256i* pixels = reinterpret_cast<__m256i*>(line + x);
    __m256i first = _mm256_loadu_si256(pixels);
    __m256i second = _mm256_loadu_si256(pixels + 1);
    first =
        BlendFour(first, _mm256_or_si256(_mm256_shuffle_epi8(both, firstFour), alphaLanes), color);
    second =
        BlendFour(second, _mm256_or_si256(_mm256_shuffle_epi8(both, lastFour), alphaLanes), color);
    _mm256_storeu_si256(pixels, first);
    _mm256_storeu_si256(pixels + 1, second);
  }
  return x;
}

// Four pixels a turn; returns how many it filled, a multiple of four.
__attribute__((target("sse2"), force_align_arg_pointer)) int FillSse2(QuillanPixel* line, int width,
                                                                      uint16_t red, uint16_t green,
                                                                      uint16_t blue) {
  const __m128i color = _mm_setr_epi16((short)red, (short)green, (short)blue, 0, (short)red,
                                       (short)green, (short)blue, 0);
  const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
  int x = 0;
  for (; x + 4 <= width; x += 4) {
    __m128i* pixels = reinterpret_cast<__m128i*>(line + x);
    __m128i first = _mm_and_si128(_mm_loadu_si128(pixels), alphaLanes);
    __m128i second = _mm_and_si128(_mm_loadu_si128(pixels + 1), alphaLanes);
    _mm_storeu_si128(pixels, _mm_or_si128(first, color));
    _mm_storeu_si128(pixels + 1, _mm_or_si128(second, color));
  }
  return x;
}

// Eight pixels a turn; returns how many it filled, a multiple of eight.
__attribute__((target("avx2"), force_align_arg_pointer)) int FillAvx2(QuillanPixel* line, int width,
                                                                      uint16_t red, uint16_t green,
                                                                      uint16_t blue) {
  const short r = (short)red, g = (short)green, b = (short)blue;
  const __m256i color = _mm256_setr_epi16(r, g, b, 0, r, g, b, 0, r, g, b, 0, r, g, b, 0);
  const __m256i alphaLanes = _mm256_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1);
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    __m256i* pixels = reinterpret_cast<__m256i*>(line + x);
    __m256i first = _mm256_and_si256(_mm256_loadu_si256(pixels), alphaLanes);
    __m256i second = _mm256_and_si256(_mm256_loadu_si256(pixels + 1), alphaLanes);
    _mm256_storeu_si256(pixels, _mm256_or_si256(first, color));
    _mm256_storeu_si256(pixels + 1, _mm256_or_si256(second, color));
  }
  return x;
}
}  // namespace

QuillanBlendSet QuillanWidestBlendSet() { return widestSet; }

int QuillanFillPixelsWith(QuillanBlendSet set, QuillanPixel* line, int width, uint16_t red,
                          uint16_t green, uint16_t blue) {
  int x = 0;
  if (set == QuillanBlendSet::kAvx2) x = FillAvx2(line, width, red, green, blue);
  if (set != QuillanBlendSet::kNone) x += FillSse2(line + x, width - x, red, green, blue);
  return x;
}

int QuillanBlendPixelsWith(QuillanBlendSet set, QuillanPixel* line, const uint16_t* mask, int width,
                           uint16_t red, uint16_t green, uint16_t blue) {
  int x = 0;
  if (set == QuillanBlendSet::kAvx2) x = BlendAvx2(line, mask, width, red, green, blue);
  // SSE2 takes what is left in fours: the whole line, or the last few pixels after AVX2's eights.
  if (set != QuillanBlendSet::kNone)
    x += BlendSse2(line + x, mask + x, width - x, red, green, blue);
  return x;
}
#else
QuillanBlendSet QuillanWidestBlendSet() { return QuillanBlendSet::kNone; }

int QuillanBlendPixelsWith(QuillanBlendSet, QuillanPixel*, const uint16_t*, int, uint16_t, uint16_t,
                           uint16_t) {
  return 0;
}

int QuillanFillPixelsWith(QuillanBlendSet, QuillanPixel*, int, uint16_t, uint16_t, uint16_t) {
  return 0;
}
#endif
