#include <emmintrin.h>

#include <cstring>

#include "quillan_blend.h"

// How one lane (one channel of one pixel) is computed, in 16-bit unsigned arithmetic:
//   magnitude = |v - c|, as saturating v - c or'ed with saturating c - v (one of them is 0);
//   product P = magnitude * m, as its high half `hi` and low half `lo`;
//   P / 65535 = hi + 1 when lo + hi >= 65535, else hi. This holds for every product of two
//   16-bit values (checked for each of them), so the quotient is exact, truncated toward zero;
//   result = c + q when v >= c, c - q when v < c.
// The host may call a filter from code that keeps the stack only 4-byte aligned, hence
// force_align_arg_pointer for the SSE2 spills.
__attribute__((target("sse2"), force_align_arg_pointer)) int QuillanBlendPairsSse2(
    uint16_t* rgba, const uint16_t* mask, int pixelCount, uint16_t red, uint16_t green,
    uint16_t blue) {
  const __m128i colour = _mm_setr_epi16((short)red, (short)green, (short)blue, 0, (short)red,
                                        (short)green, (short)blue, 0);
  const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
  const __m128i lastBlendingValue = _mm_set1_epi16((short)65529);
  const __m128i zero = _mm_setzero_si128();
  const __m128i allOnes = _mm_set1_epi16(-1);
  int x = 0;
  for (; x + 2 <= pixelCount; x += 2) {
    __m128i* pair = reinterpret_cast<__m128i*>(rgba + 4 * x);
    const __m128i v = _mm_loadu_si128(pair);
    // The two mask values, each spread over its pixel's four lanes.
    int32_t twoValues;
    memcpy(&twoValues, mask + x, sizeof(twoValues));
    __m128i m = _mm_cvtsi32_si128(twoValues);
    m = _mm_unpacklo_epi16(m, m);
    m = _mm_unpacklo_epi32(m, m);

    const __m128i down = _mm_subs_epu16(colour, v);  // c - v where v < c, else 0
    const __m128i magnitude = _mm_or_si128(_mm_subs_epu16(v, colour), down);
    const __m128i hi = _mm_mulhi_epu16(magnitude, m);
    const __m128i lo = _mm_mullo_epi16(magnitude, m);
    const __m128i roundsUp = _mm_cmpeq_epi16(_mm_adds_epu16(lo, hi), allOnes);  // -1 or 0
    const __m128i quotient = _mm_sub_epi16(hi, roundsUp);
    // (q ^ s) - s is -q where s is all ones (v < c) and q where s is 0.
    const __m128i negative = _mm_xor_si128(_mm_cmpeq_epi16(down, zero), allOnes);
    const __m128i signedQuotient = _mm_sub_epi16(_mm_xor_si128(quotient, negative), negative);
    const __m128i blended = _mm_add_epi16(colour, signedQuotient);

    const __m128i keepsImage =
        _mm_xor_si128(_mm_cmpeq_epi16(_mm_subs_epu16(m, lastBlendingValue), zero), allOnes);
    const __m128i keep = _mm_or_si128(keepsImage, alphaLanes);
    _mm_storeu_si128(pair, _mm_or_si128(_mm_and_si128(keep, v), _mm_andnot_si128(keep, blended)));
  }
  return x;
}
