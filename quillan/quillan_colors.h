// Conversions between the filter's 16-bit channels and a colour swatch's 8-bit COLORREF (red in
// the low byte, then green, then blue). Plain integers, no Windows types.
#pragma once

#include <cstdint>

// Each 8-bit channel is the high byte of the 16-bit one.
inline uint32_t QuillanColorRef(uint16_t red, uint16_t green, uint16_t blue) {
  return (uint32_t)(red >> 8) | (uint32_t)(green >> 8) << 8 | (uint32_t)(blue >> 8) << 16;
}

// The 8-bit channel `shift` bits up in a COLORREF (0 red, 8 green, 16 blue) as a 16-bit one: the
// 8-bit value in the high byte and 0xFF in the low byte, so 0 becomes 255 and 255 becomes 65535.
inline uint16_t QuillanChannelFromColorRef(uint32_t colorRef, int shift) {
  return (uint16_t)(((colorRef >> shift) & 0xFF) << 8 | 0xFF);
}
