#include "quillan_blend.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#include <emmintrin.h>

namespace {
bool HasSse2() {
  unsigned eax, ebx, ecx, edx;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
  return (edx & bit_SSE2) != 0;
}

// Asked once, as the library loads: in a virtual machine cpuid can cost as much as a line.
const bool processorHasSse2 = HasSse2();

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
}  // namespace

int QuillanBlendPixelsWide(QuillanPixel* line, const uint16_t* mask, int width, uint16_t red,
                           uint16_t green, uint16_t blue) {
  if (!processorHasSse2) return 0;
  return BlendSse2(line, mask, width, red, green, blue);
}
#else
int QuillanBlendPixelsWide(QuillanPixel*, const uint16_t*, int, uint16_t, uint16_t, uint16_t) {
  return 0;
}
#endif
