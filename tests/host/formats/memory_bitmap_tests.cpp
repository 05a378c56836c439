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

// A whole line goes eight pixels at a time, with the last few one by one: every pixel gets the
// exact integer grey, grey pixels (a sum of exactly 1000 times the value) their own value.
TEST(MemoryBitmap, EveryGreyOfALongLineIsTheIntegerWeighing) {
  const int width = 8 * 300 + 5;
  MemoryBitmap bitmap;
  ASSERT_TRUE(bitmap.Allocate(width, 2));
  unsigned seed = 2024;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (WORD)(seed >> 12);
  };
  const WORD extremes[] = {0, 1, 999, 1000, 32767, 32768, 65534, 65535};
  for (int x = 0; x < width; x++) {
    WORD value = x < 64 ? extremes[x % 8] : next();
    *bitmap.Pixel(x, 0) = {value, value, value, next()};
    *bitmap.Pixel(x, 1) = {x < 64 ? extremes[x / 8] : next(), x < 64 ? extremes[x % 8] : next(),
                           next(), next()};
  }
  std::vector<WORD> greys(width);
  ASSERT_EQ(bitmap.Get16Gray(0, 0, width, greys.data()), 1);
  for (int x = 0; x < width; x++) ASSERT_EQ(greys[x], bitmap.Pixel(x, 0)->r) << "grey pixel " << x;
  ASSERT_EQ(bitmap.Get16Gray(0, 1, width, greys.data()), 1);
  for (int x = 0; x < width; x++) {
    const BMM_Color_64& pixel = *bitmap.Pixel(x, 1);
    ASSERT_EQ(greys[x], (WORD)((299u * pixel.r + 587u * pixel.g + 114u * pixel.b) / 1000u))
        << "pixel " << x;
  }
}
