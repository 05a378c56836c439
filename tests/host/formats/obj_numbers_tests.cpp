// The numbers of OBJ text: every float written is read back bit for bit, in the shortest form.
#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "formats/obj_numbers.h"

namespace {
// Checks the conversion between floats and OBJ text against the standard library, in both
// directions, and then against a table of edge cases. BitsOf and FloatOf move between a float and
// its bit pattern, so results are compared exactly, including the sign of zero. Formatted and
// Parse wrap the pointer-based functions: the first returns the text, the second also tells how
// many characters were used. Most inputs are generated by a fixed stride or seed, so a failure
// repeats on the next run.
uint32_t BitsOf(float value) {
  uint32_t bits = 0;
  memcpy(&bits, &value, sizeof(bits));
  return bits;
}

float FloatOf(uint32_t bits) {
  float value = 0;
  memcpy(&value, &bits, sizeof(value));
  return value;
}

std::string Formatted(float value) {
  // The value returned by FormatObjFloat bounds the string, so the text needs no terminating zero.
  char text[kMaxFloatTextLength + 1];
  return std::string(text, FormatObjFloat(text, value));
}

ObjNumberResult Parse(const std::string& text, float& value, size_t& used) {
  // Starting at the beginning makes used 0 if the parser leaves next alone.
  const char* next = text.data();
  ObjNumberResult result = ParseObjFloat(text.data(), text.data() + text.size(), value, next);
  used = (size_t)(next - text.data());
  return result;
}
}  // namespace

TEST(ObjNumbers, EveryFloatReadsBackBitForBitFromItsShortestText) {
  // A stride through all finite bit patterns of both signs (subnormals, integers, the largest)
  // and the edges themselves.
  std::vector<uint32_t> patterns = {0x00000001, 0x007FFFFF, 0x00800000, 0x3F800000, 0x3F800001,
                                    0x4B7FFFFF, 0x4B800000, 0x7F7FFFFF, 0x80000000, 0xFF7FFFFF};
  // Whole numbers where the plain and the scientific forms meet in length.
  for (float whole : {99999.0f, 100000.0f, 120000.0f, 1e6f, 16777216.0f, 1e10f, -1e5f})
    patterns.push_back(BitsOf(whole));
  // The 64-bit counter can pass the last 32-bit pattern and end the loop, where a 32-bit one would
  // wrap. The step gives 65552 patterns; as it is odd, the low bits change too, which a step of
  // 65536 would leave at zero.
  for (uint64_t bits = 0; bits < 0x100000000ull; bits += 65521) patterns.push_back((uint32_t)bits);
  int checked = 0;
  for (uint32_t bits : patterns) {
    float value = FloatOf(bits);
    if (!std::isfinite(value)) continue;
    std::string text = Formatted(value);
    char shortest[64];
    // Without a format, to_chars gives the shortest text that reads back to the same float, and
    // the plain form when both forms are equally long.
    std::string expected(shortest, std::to_chars(shortest, shortest + sizeof(shortest), value).ptr);
    ASSERT_EQ(text, expected) << "bits " << std::hex << bits;
    float back = 0;
    size_t used = 0;
    ASSERT_EQ(Parse(text, back, used), ObjNumberResult::kOk) << text;
    ASSERT_EQ(used, text.size()) << text;
    // Bits are compared because -0 == 0 would hide a lost sign.
    ASSERT_EQ(BitsOf(back), bits) << text;
    checked++;
  }
  // About 256 patterns of the stride are infinities or NaNs and are skipped. The bound makes sure
  // the loop did not pass by skipping nearly everything.
  EXPECT_GT(checked, 60000);
}

TEST(ObjNumbers, ReadsDecimalTextAsTheNearestFloat) {
  // Random decimal texts of up to 21 digits and a wide range of exponents, against the standard
  // library's correctly rounded reading.
  std::mt19937 random(5);
  for (int i = 0; i < 200000; i++) {
    // No text starts with a plus, which from_chars would not accept.
    std::string text = random() % 2 ? "-" : "";
    int digits = 1 + (int)(random() % 21);
    // The point may fall on 0 or on digits; neither writes a dot, so whole numbers occur as well.
    int point = (int)(random() % (digits + 1));
    for (int d = 0; d < digits; d++) {
      if (d == point && d > 0) text += '.';
      text += (char)('0' + random() % 10);
    }
    // The exponents run from -45 to 44, enough to pass both ends of the float range.
    if (random() % 2) text += "e" + std::to_string((int)(random() % 90) - 45);
    float expected = 0;
    std::from_chars_result reference =
        std::from_chars(text.data(), text.data() + text.size(), expected);
    float value = 0;
    size_t used = 0;
    ObjNumberResult result = Parse(text, value, used);
    if (reference.ec == std::errc::result_out_of_range) {
      // Beyond a float either way: too large is refused, too small reads as zero of its sign.
      if (result == ObjNumberResult::kOk) {
        EXPECT_EQ(value, 0.0f) << text;
        EXPECT_EQ(std::signbit(value), text[0] == '-') << text;
      } else {
        EXPECT_EQ(result, ObjNumberResult::kOutOfRange) << text;
      }
      continue;
    }
    ASSERT_EQ(result, ObjNumberResult::kOk) << text;
    ASSERT_EQ(used, text.size()) << text;
    ASSERT_EQ(BitsOf(value), BitsOf(expected)) << text;
  }
}

TEST(ObjNumbers, ReadsTheFormsOfOtherWritersAndStopsAtTheRest) {
  struct Row {
    const char* text;
    ObjNumberResult result;
    float value;
    size_t used;
  };
  // An exponent without digits is left unread, so 1e uses one character. A zero stays zero under
  // any exponent, while -1e999999 is out of range. FLT_MIN * FLT_EPSILON is the smallest
  // subnormal, 2^-149.
  const Row rows[] = {
      {"1.5", ObjNumberResult::kOk, 1.5f, 3},
      {"+2", ObjNumberResult::kOk, 2.0f, 2},
      {".5", ObjNumberResult::kOk, 0.5f, 2},
      {"5.", ObjNumberResult::kOk, 5.0f, 2},
      {"-.25e1", ObjNumberResult::kOk, -2.5f, 6},
      {"1E-3", ObjNumberResult::kOk, 0.001f, 4},
      {"0.100000000000000005551115123125782702", ObjNumberResult::kOk, 0.1f, 38},
      {"1.000000059604644775390625", ObjNumberResult::kOk, 1.0f, 26},  // halfway: to even
      {"1.000000059604644775390626", ObjNumberResult::kOk, 1.00000012f, 26},
      {"3.40282347e+38", ObjNumberResult::kOk, FLT_MAX, 14},
      {"1.4e-45", ObjNumberResult::kOk, FLT_MIN * FLT_EPSILON, 7},
      {"1e-50", ObjNumberResult::kOk, 0.0f, 5},
      {"0e999999", ObjNumberResult::kOk, 0.0f, 8},
      {"1e", ObjNumberResult::kOk, 1.0f, 1},
      {"2e+", ObjNumberResult::kOk, 2.0f, 1},
      {"3x", ObjNumberResult::kOk, 3.0f, 1},
      {"1.2.3", ObjNumberResult::kOk, 1.2f, 3},
      {"3.5e38", ObjNumberResult::kOutOfRange, 0, 0},
      {"-1e999999", ObjNumberResult::kOutOfRange, 0, 0},
      {"nan", ObjNumberResult::kNotFinite, 0, 0},
      {"-inf", ObjNumberResult::kNotFinite, 0, 0},
      {"+INFINITY", ObjNumberResult::kNotFinite, 0, 0},
      {"", ObjNumberResult::kNotANumber, 0, 0},
      {"-", ObjNumberResult::kNotANumber, 0, 0},
      {".", ObjNumberResult::kNotANumber, 0, 0},
      {"+-1", ObjNumberResult::kNotANumber, 0, 0},
      {"e5", ObjNumberResult::kNotANumber, 0, 0},
  };
  for (const Row& row : rows) {
    // No row expects -7, so a parser that reports success without storing a value is caught.
    float value = -7.0f;
    size_t used = 0;
    EXPECT_EQ(Parse(row.text, value, used), row.result) << row.text;
    // For a refused text only the result is checked; the zeros in those rows are fillers.
    if (row.result != ObjNumberResult::kOk) continue;
    EXPECT_EQ(BitsOf(value), BitsOf(row.value)) << row.text;
    EXPECT_EQ(used, row.used) << row.text;
  }
  float negativeZero = 0;
  size_t used = 0;
  ASSERT_EQ(Parse("-0.0", negativeZero, used), ObjNumberResult::kOk);
  EXPECT_TRUE(std::signbit(negativeZero));
  EXPECT_EQ(Formatted(-0.0f), "-0");
}

TEST(ObjNumbers, WritesIndicesInDecimal) {
  // The values sit where the number of digits changes, and end with the largest index, ten digits
  // long.
  const uint32_t values[] = {0, 7, 10, 99, 100, 12345, 4294967295u};
  for (uint32_t value : values) {
    // The buffer has no room for a terminating zero, so the formatter must not write one after the
    // longest index.
    char text[kMaxIndexTextLength];
    EXPECT_EQ(std::string(text, FormatObjIndex(text, value)), std::to_string(value));
  }
}
