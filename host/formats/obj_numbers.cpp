#include "formats/obj_numbers.h"

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// Powers of ten that a double holds exactly.
const double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
const int kLargestExactPower = 22;
const uint64_t kLargestExactMantissa = 1ull << 53;  // every integer up to it is a double
const int kShortMantissaDigits = 9;                 // fit an int32_t
const int kMostMantissaDigits = 19;                 // fit a uint64_t
const int kExponentCap = 100000;                    // far past any float, and no overflow
// A double's significand has 29 bits more than a float's.
const int kBitsBelowFloat = 29;
const uint64_t kBelowFloatMask = (1ull << kBitsBelowFloat) - 1;
const uint32_t kHalfwayBelowFloat = 1u << (kBitsBelowFloat - 1);
// Biased exponents of a double whose value is a normal float: 2^-126 up to below 2^128.
const int kLowestNormalFloatExponent = 1023 - 126;
const int kHighestNormalFloatExponent = 1023 + 127;
// Integral floats below it print as plain integers in std::to_chars' shortest form too, since
// the scientific form ("1e+05") is never shorter there.
const float kPlainIntegerLimit = 100000.0f;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// std::from_chars does the numbers the quick path leaves: more than 19 digits, large exponents,
// values near a float's rounding boundary, non-finite words, and values beyond a float.
ObjNumberResult ParseSlowly(const char* first, const char* last, float& value, const char*& next) {
  const char* start = first;
  // from_chars takes no '+'; a '+' before another sign is no number.
  if (start < last && *start == '+') {
    start++;
    if (start < last && (*start == '+' || *start == '-')) return ObjNumberResult::kNotANumber;
  }
  float parsed = 0.0f;
  std::from_chars_result result = std::from_chars(start, last, parsed, std::chars_format::general);
  if (result.ec == std::errc::invalid_argument) return ObjNumberResult::kNotANumber;
  next = result.ptr;
  if (result.ec == std::errc::result_out_of_range) {
    // Too large or too small for a float: strtod tells which.
    std::string text(start, result.ptr);
    double wide = strtod(text.c_str(), nullptr);
    if (std::fabs(wide) > FLT_MAX) return ObjNumberResult::kOutOfRange;
    value = (float)wide;
    return ObjNumberResult::kOk;
  }
  if (!std::isfinite(parsed)) return ObjNumberResult::kNotFinite;
  value = parsed;
  return ObjNumberResult::kOk;
}
}  // namespace

ObjNumberResult ParseObjFloat(const char* first, const char* last, float& value,
                              const char*& next) {
  const char* p = first;
  bool negative = false;
  if (p < last && (*p == '-' || *p == '+')) negative = *p++ == '-';
  // Up to nine significant digits (every float's shortest text) gather in 32 bits, which the
  // processor converts at once; more take 64.
  uint32_t shortMantissa = 0;
  uint64_t mantissa = 0;
  int significantDigits = 0;
  int exponent = 0;
  bool anyDigit = false;
  bool inFraction = false;
  for (; p < last; p++) {
    char c = *p;
    if (c == '.' && !inFraction) {
      inFraction = true;
      continue;
    }
    if (!IsDigit(c)) break;
    anyDigit = true;
    if (inFraction) exponent--;
    uint32_t digit = (uint32_t)(c - '0');
    if (significantDigits == 0 && digit == 0) continue;  // leading zeros
    if (++significantDigits <= kShortMantissaDigits) {
      shortMantissa = shortMantissa * 10 + digit;
      continue;
    }
    if (significantDigits > kMostMantissaDigits) return ParseSlowly(first, last, value, next);
    if (significantDigits == kShortMantissaDigits + 1) mantissa = shortMantissa;
    mantissa = mantissa * 10 + digit;
  }
  if (!anyDigit) return ParseSlowly(first, last, value, next);  // "inf", "nan" or nothing
  if (p + 1 < last && (*p == 'e' || *p == 'E')) {
    const char* e = p + 1;
    bool negativeExponent = false;
    if (*e == '-' || *e == '+') negativeExponent = *e++ == '-';
    if (e < last && IsDigit(*e)) {
      int written = 0;
      for (; e < last && IsDigit(*e); e++)
        if (written < kExponentCap) written = written * 10 + (*e - '0');
      exponent += negativeExponent ? -written : written;
      p = e;
    }
  }
  if (significantDigits == 0) {
    value = negative ? -0.0f : 0.0f;
    next = p;
    return ObjNumberResult::kOk;
  }
  if (significantDigits > kShortMantissaDigits && mantissa > kLargestExactMantissa)
    return ParseSlowly(first, last, value, next);
  if (exponent > kLargestExactPower || exponent < -kLargestExactPower)
    return ParseSlowly(first, last, value, next);
  // Both operands are exact, so the double is the exact value rounded once (or, on the x87, at
  // most a hair more). Rounding it to a float is then exact too unless it lies within a few
  // units of the double's last place from the midpoint of two floats: those go the slow way.
  double wide = significantDigits > kShortMantissaDigits ? (double)(int64_t)mantissa
                                                         : (double)(int32_t)shortMantissa;
  wide = exponent < 0 ? wide / kExactPowersOfTen[-exponent] : wide * kExactPowersOfTen[exponent];
  uint64_t bits = 0;
  memcpy(&bits, &wide, sizeof(bits));
  int biasedExponent = (int)((bits >> 52) & 0x7FF);
  uint32_t belowFloat = (uint32_t)(bits & kBelowFloatMask);
  uint32_t fromHalfway = belowFloat > kHalfwayBelowFloat ? belowFloat - kHalfwayBelowFloat
                                                         : kHalfwayBelowFloat - belowFloat;
  if (biasedExponent < kLowestNormalFloatExponent || biasedExponent > kHighestNormalFloatExponent ||
      fromHalfway <= 2)
    return ParseSlowly(first, last, value, next);
  float narrow = (float)wide;
  if (!std::isfinite(narrow)) return ParseSlowly(first, last, value, next);
  value = negative ? -narrow : narrow;
  next = p;
  return ObjNumberResult::kOk;
}

char* FormatObjFloat(char* out, float value) {
  if (value == 0.0f) {
    if (std::signbit(value)) *out++ = '-';
    *out++ = '0';
    return out;
  }
  // Coordinates and colours are often whole numbers; these need no shortest-digits search.
  if (std::fabs(value) < kPlainIntegerLimit && value == (float)(int)value) {
    int whole = (int)value;
    if (whole < 0) {
      *out++ = '-';
      whole = -whole;
    }
    return FormatObjIndex(out, (uint32_t)whole);
  }
  return std::to_chars(out, out + kMaxFloatTextLength, value).ptr;
}

char* FormatObjIndex(char* out, uint32_t value) {
  static const char kDigitPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839404142434445"
      "46"
      "47484950515253545556575859606162636465666768697071727374757677787980818283848586878889909192"
      "93"
      "949596979899";
  char reversed[kMaxIndexTextLength];
  int count = 0;
  while (value >= 100) {
    const char* pair = &kDigitPairs[(value % 100) * 2];
    value /= 100;
    reversed[count++] = pair[1];
    reversed[count++] = pair[0];
  }
  if (value >= 10) {
    reversed[count++] = kDigitPairs[value * 2 + 1];
    reversed[count++] = kDigitPairs[value * 2];
  } else {
    reversed[count++] = (char)('0' + value);
  }
  while (count > 0) *out++ = reversed[--count];
  return out;
}
