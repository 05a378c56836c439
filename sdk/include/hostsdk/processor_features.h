// What the processor offers beyond the x86 base, for code that picks its widest instruction set
// once, as its module loads. The stand-in's own, header-only, so that the SDK, the host and each
// plug-in ask in their own module without an export for it. x86 only: elsewhere nothing is
// declared, and callers keep their plain loops.
#pragma once

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>

// The feature bits of cpuid's leaf 1; false, with no bits, where the processor has no such leaf.
inline bool ProcessorFeatureBits(unsigned& ecx, unsigned& edx) {
  unsigned eax, ebx;
  ecx = edx = 0;
  return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0;
}

inline bool ProcessorHasSse() {
  unsigned ecx, edx;
  return ProcessorFeatureBits(ecx, edx) && (edx & bit_SSE) != 0;
}

inline bool ProcessorHasSse2() {
  unsigned ecx, edx;
  return ProcessorFeatureBits(ecx, edx) && (edx & bit_SSE2) != 0;
}

// AVX2, and a system that keeps the 256-bit registers' upper halves across thread switches
// (XCR0 bits 1 and 2), without which AVX2 results would be lost on a switch.
inline bool ProcessorHasAvx2() {
  unsigned eax, ebx, ecx, edx;
  if (!ProcessorFeatureBits(ecx, edx)) return false;
  const unsigned avxAndXsave = bit_AVX | bit_OSXSAVE;
  if ((ecx & avxAndXsave) != avxAndXsave) return false;
  unsigned xcrLow, xcrHigh;
  __asm__("xgetbv" : "=a"(xcrLow), "=d"(xcrHigh) : "c"(0));
  if ((xcrLow & 6) != 6) return false;
  if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
  return (ebx & bit_AVX2) != 0;
}
#endif
