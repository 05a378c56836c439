// The host's bitmap in memory, as Video Post hands it to a filter.
#include <gtest/gtest.h>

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
