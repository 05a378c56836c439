// The host's bitmap in memory, as Video Post hands it to a filter.
#include <gtest/gtest.h>

#include <string>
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

// An image read from a file becomes the bitmap's pixels, copied or taken over, with the
// counters of a new bitmap. An image whose samples do not fit its sides, or whose sides the
// host's bitmaps cannot have, is refused and left as it was; sides it cannot have leave the
// bitmap empty.
TEST(MemoryBitmap, AnImageCopiedOrTakenBecomesItsPixels) {
  Image16 image;
  image.width = 3;
  image.height = 2;
  for (uint16_t i = 0; i < 3 * 2 * 4; i++) image.rgba.push_back((uint16_t)(1000 * i + 7));
  for (bool take : {false, true}) {
    SCOPED_TRACE(take ? "taken" : "copied");
    MemoryBitmap bitmap;
    ASSERT_TRUE(bitmap.Allocate(5, 5));
    BMM_Color_64 pixel = {1, 2, 3, 4};
    ASSERT_EQ(bitmap.PutPixels(0, 0, 1, &pixel), 1);
    Image16 given = image;
    ASSERT_TRUE(take ? bitmap.Take(given) : bitmap.Assign(given));
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Height(), 2);
    EXPECT_EQ(bitmap.WriteCount(), 0);
    for (int y = 0; y < 2; y++) {
      for (int x = 0; x < 3; x++) {
        const uint16_t* expected = &image.rgba[(size_t)(y * 3 + x) * 4];
        BMM_Color_64 read = {};
        ASSERT_EQ(bitmap.GetPixels(x, y, 1, &read), 1);
        EXPECT_EQ(read.r, expected[0]) << x << ", " << y;
        EXPECT_EQ(read.g, expected[1]) << x << ", " << y;
        EXPECT_EQ(read.b, expected[2]) << x << ", " << y;
        EXPECT_EQ(read.a, expected[3]) << x << ", " << y;
      }
    }
    EXPECT_EQ(bitmap.Pixel(3, 0), nullptr);
    EXPECT_EQ(bitmap.Pixel(0, 2), nullptr);
    EXPECT_EQ(given.rgba.empty(), take) << "only a taken image gives its samples up";
  }

  struct Refused {
    const char* name;
    int width, height;
    size_t samples;
    bool sidesAllowed;
  };
  const Refused refused[] = {
      {"a sample short", 3, 2, 3 * 2 * 4 - 1, true},
      {"a pixel over", 3, 2, 3 * 2 * 4 + 4, true},
      {"no width", 0, 2, 0, false},
      {"wider than 65535", 65536, 1, 65536 * 4, false},
  };
  for (const Refused& row : refused) {
    for (bool take : {false, true}) {
      SCOPED_TRACE(std::string(row.name) + (take ? ", taken" : ", copied"));
      Image16 bad;
      bad.width = row.width;
      bad.height = row.height;
      bad.rgba.assign(row.samples, 9);
      MemoryBitmap bitmap;
      ASSERT_TRUE(bitmap.Allocate(2, 2));
      EXPECT_FALSE(take ? bitmap.Take(bad) : bitmap.Assign(bad));
      EXPECT_EQ(bad.rgba.size(), row.samples) << "the image is as it was";
      if (row.sidesAllowed) continue;
      EXPECT_EQ(bitmap.Width(), 0);
      EXPECT_EQ(bitmap.Height(), 0);
      EXPECT_EQ(bitmap.Line(0), nullptr);
    }
  }
}
