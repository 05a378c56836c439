// The PNG encoder read back by the decoder: every filter it chooses must undo to the pixels it
// was given, in each sample layout, under either deflate strategy.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "formats/png_decoder.h"
#include "formats/png_encoder.h"

namespace {
uint32_t BigEndian32(const uint8_t* at) {
  return (uint32_t)at[0] << 24 | (uint32_t)at[1] << 16 | (uint32_t)at[2] << 8 | at[3];
}

// The filter type of every row, read from the file's inflated image data.
std::set<int> FiltersOf(const std::vector<uint8_t>& png, size_t rowBytes, int height) {
  std::vector<uint8_t> data;
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t length = BigEndian32(&png[at]);
    if (memcmp(&png[at + 4], "IDAT", 4) == 0)
      data.insert(data.end(), &png[at + 8], &png[at + 8] + length);
    at += 12 + length;
  }
  std::vector<uint8_t> raw((rowBytes + 1) * height);
  uLongf rawSize = (uLongf)raw.size();
  std::set<int> filters;
  if (uncompress(raw.data(), &rawSize, data.data(), (uLong)data.size()) != Z_OK) return filters;
  for (int y = 0; y < height; y++) filters.insert(raw[(size_t)y * (rowBytes + 1)]);
  return filters;
}

// Rows of different kinds, so that every filter wins somewhere: flat rows, repeated rows, a
// horizontal gradient, a vertical one, a diagonal one, dithered noise and hard-edged lines.
uint16_t Sample(int x, int y, int c, uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  const int noise = (int)(seed >> 28);
  switch ((y / 4) % 7) {
    case 0: return (uint16_t)(1000 * c);
    case 1: return (uint16_t)((y / 4) * 3001 + c);
    case 2: return (uint16_t)(x * 911 + c * 7);
    case 3: return (uint16_t)(y * 1307 + x / 8 + c);
    case 4: return (uint16_t)((x + y) * 433 * (c + 1));
    case 5: return (uint16_t)(x * 300 + y * 200 + noise * 257 + c);
    default: return (uint16_t)((x % 9 == 0 || y % 5 == 0) ? 65535 - c * 999 : 0);
  }
}
}  // namespace

TEST(PngEncoder, EveryChosenFilterUndoesToThePixels) {
  const int width = 61, height = 140;  // 140 rows: the strategy is measured on strips of them
  std::set<int> filtersSeen;
  for (int channels = 1; channels <= 5; channels++) {  // 5: 16-bit RGBA
    const bool wide = channels == 5;
    std::vector<uint16_t> rgba((size_t)width * height * 4);
    std::vector<uint8_t> samples;
    uint32_t seed = 7;
    for (int y = 0; y < height; y++)
      for (int x = 0; x < width; x++)
        for (int c = 0; c < 4; c++) {
          const uint16_t value = Sample(x, y, c, seed);
          uint16_t* pixel = &rgba[((size_t)y * width + x) * 4];
          if (wide) {
            pixel[c] = value;
            continue;
          }
          const uint8_t byte = (uint8_t)(value >> 8);
          if (c < channels) samples.push_back(byte);
        }
    std::vector<uint8_t> png;
    ASSERT_TRUE(wide ? EncodePng16(width, height, rgba.data(), png)
                     : EncodePng8(width, height, channels, samples.data(), png));
    Image16 image;
    PngReadFailure failure;
    ASSERT_EQ(DecodePng16(png.data(), png.size(), image, failure), PngReadResult::kOk)
        << failure.detail;
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    const int sampleCount = wide ? 4 : channels;
    for (size_t p = 0; p < (size_t)width * height; p++) {
      for (int c = 0; c < 4; c++) {
        uint16_t expected;
        if (wide) {
          expected = rgba[p * 4 + c];
        } else {
          // As the decoder gives an 8-bit file: grey in red, green and blue, full alpha where
          // there is none.
          const int source = channels <= 2 ? (c < 3 ? 0 : 1) : c;
          expected = source < sampleCount ? (uint16_t)(samples[p * sampleCount + source] * 257)
                                          : (uint16_t)65535;
        }
        ASSERT_EQ(image.rgba[p * 4 + c], expected)
            << "channels " << channels << ", pixel " << p << ", sample " << c;
      }
    }
    const std::set<int> filters = FiltersOf(png, (size_t)width * (wide ? 8 : channels), height);
    filtersSeen.insert(filters.begin(), filters.end());
  }
  EXPECT_EQ(filtersSeen, std::set<int>({0, 1, 2, 3, 4}));
}

// Runs of rows equal to the row above stand for their pixels however they fall against the
// encoder's run length: one run exactly, one row short of it, two and a row, at the very top
// (equal to the zeros above the first row) and at the very bottom. zlib's own check of the data
// (uncompress) passes too.
TEST(PngEncoder, RunsOfRepeatedRowsUndoToThePixels) {
  const int width = 4096;
  const size_t rowBytes = (size_t)width * 8;
  const int run = (int)(kPngRepeatedRunBytes / (rowBytes + 1));
  ASSERT_GT(run, 2);
  struct Stretch {
    int rows;
    bool repeated;  // each row equal to the one above, else noise
  };
  const Stretch stretches[] = {{run, true},         {1, false}, {run - 1, true},
                               {2, false},          {1, true},  {1, false},
                               {2 * run + 1, true}, {1, false}, {run + 3, true}};
  std::vector<uint16_t> rgba;
  uint32_t seed = 11;
  std::vector<uint16_t> line(rowBytes / 2, 0);  // zeros: the row above the first
  int height = 0;
  for (const Stretch& stretch : stretches) {
    for (int i = 0; i < stretch.rows; i++, height++) {
      if (!stretch.repeated)
        for (uint16_t& sample : line)
          sample = (uint16_t)((seed = seed * 1664525u + 1013904223u) >> 16);
      rgba.insert(rgba.end(), line.begin(), line.end());
    }
  }
  std::vector<uint8_t> png;
  ASSERT_TRUE(EncodePng16(width, height, rgba.data(), png));
  Image16 image;
  PngReadFailure failure;
  ASSERT_EQ(DecodePng16(png.data(), png.size(), image, failure), PngReadResult::kOk)
      << failure.detail;
  ASSERT_EQ(image.height, height);
  for (int y = 0; y < height; y++)
    ASSERT_EQ(memcmp(&image.rgba[(size_t)y * width * 4], &rgba[(size_t)y * width * 4], rowBytes), 0)
        << "row " << y;
  EXPECT_EQ(FiltersOf(png, rowBytes, height).count(2), 1u) << "the data inflates whole";
}

// The row after a run must not refer to the bytes before it: in between, the file holds the
// run's bytes. Row 0, samples of 0 to 3 ending in a 2, filters best as it is (None); after a
// whole run of it, the next row is 2 more everywhere and filters (Up) to twos alone, which
// run-length deflate would take as a repeat of that last 2.
TEST(PngEncoder, TheRowAfterARunStandsOnItsOwn) {
  const int width = 65535;
  const int run = (int)(kPngRepeatedRunBytes / (width + 1));
  const int height = run + 2;
  std::vector<uint8_t> grey((size_t)width * height);
  uint32_t seed = 5;
  for (int x = 0; x < width; x++)
    grey[x] = x == width - 1 ? 2 : (uint8_t)((seed = seed * 1664525u + 1013904223u) >> 30);
  for (int y = 1; y < height; y++)
    for (int x = 0; x < width; x++)
      grey[(size_t)y * width + x] = (uint8_t)(grey[x] + (y > run ? 2 : 0));
  std::vector<uint8_t> png;
  ASSERT_TRUE(EncodePng8(width, height, 1, grey.data(), png));
  Image16 image;
  PngReadFailure failure;
  ASSERT_EQ(DecodePng16(png.data(), png.size(), image, failure), PngReadResult::kOk)
      << failure.detail;
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++)
      ASSERT_EQ(image.rgba[((size_t)y * width + x) * 4], grey[(size_t)y * width + x] * 257)
          << x << ", " << y;
  EXPECT_EQ(FiltersOf(png, width, height), std::set<int>({0, 2})) << "None, then Up";
}
