// The host's bitmap in memory, as Video Post hands it to a filter.
#include <gtest/gtest.h>

#include <vector>

#include "formats/memory_bitmap.h"

TEST(MemoryBitmap, TheGreyOfAPixelWeighsItsChannels) {
  struct Row {
    BMM_Color_64 pixel;
    WORD grey;
  };
  const Row rows[] = {
      {{65535, 0, 0, 0}, 19594},      // 299 * 65535 / 1000
      {{0, 65535, 0, 0}, 38469},      // 587 * 65535 / 1000
      {{0, 0, 65535, 0}, 7470},       // 114 * 65535 / 1000
      {{1000, 2000, 3000, 9}, 1815},  // (299000 + 1174000 + 342000) / 1000, alpha not counted
      {{40000, 40000, 40000, 0}, 40000}, {{65535, 65535, 65535, 65535}, 65535},
  };
  MemoryBitmap bitmap;
  ASSERT_TRUE(bitmap.Allocate(6, 1));
  for (int x = 0; x < 6; x++) *bitmap.Pixel(x, 0) = rows[x].pixel;
  WORD greys[6] = {};
  ASSERT_EQ(bitmap.Get16Gray(0, 0, 6, greys), 1);
  for (int x = 0; x < 6; x++) EXPECT_EQ(greys[x], rows[x].grey) << "pixel " << x;
  EXPECT_EQ(bitmap.LargestGrayRead(), 6);
}

// A whole line goes sixteen or eight pixels at a time, with the last few one by one, through
// each instruction set the processor runs: every pixel gets the exact integer grey. Grey pixels
// weigh exactly 1000 times their value and give it back; (v - 9, v + 4, v + 3) weighs one less
// and gives v - 1. The width leaves the wider sets a few pixels for the narrower ones.
TEST(MemoryBitmap, EveryGreyOfALongLineIsTheIntegerWeighing) {
  const int width = 16 * 150 + 8 + 5;
  const int lines = 3;  // grey pixels, sums one below a multiple of 1000, any pixels
  MemoryBitmap bitmap;
  ASSERT_TRUE(bitmap.Allocate(width, lines));
  unsigned seed = 2024;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (WORD)(seed >> 12);
  };
  const WORD extremes[] = {0, 1, 999, 1000, 32767, 32768, 65534, 65535};
  std::vector<WORD> expected(width * lines);
  for (int x = 0; x < width; x++) {
    WORD value = x < 64 ? extremes[x % 8] : next();
    *bitmap.Pixel(x, 0) = {value, value, value, next()};
    expected[x] = value;
    const WORD v = (WORD)(9 + next() % (65533 - 9));
    *bitmap.Pixel(x, 1) = {(WORD)(v - 9), (WORD)(v + 4), (WORD)(v + 3), next()};
    expected[width + x] = (WORD)(v - 1);
    BMM_Color_64& pixel = *bitmap.Pixel(x, 2);
    pixel = {x < 64 ? extremes[x / 8] : next(), x < 64 ? extremes[x % 8] : next(), next(), next()};
    expected[2 * width + x] = (WORD)((299u * pixel.r + 587u * pixel.g + 114u * pixel.b) / 1000u);
  }
  std::vector<WORD> greys(width);
  for (int y = 0; y < lines; y++) {
    ASSERT_EQ(bitmap.Get16Gray(0, y, width, greys.data()), 1);
    for (int x = 0; x < width; x++)
      ASSERT_EQ(greys[x], expected[y * width + x]) << "line " << y << ", pixel " << x;
    const uint16_t* samples = reinterpret_cast<const uint16_t*>(bitmap.Line(y));
    for (int set = (int)GrayLineSet::kPlain; set <= (int)WidestGrayLineSet(); set++) {
      GrayLineWith((GrayLineSet)set, samples, width, greys.data());
      for (int x = 0; x < width; x++)
        ASSERT_EQ(greys[x], expected[y * width + x])
            << "set " << set << ", line " << y << ", pixel " << x;
    }
  }
}
