// The host's image files: PNG and PAM written and read back, the frame files of plughost quillan,
// and the messages for files that cannot be read.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/file_names.h"
#include "formats/image_file.h"
#include "formats/memory_bitmap.h"
#include "formats/pam_codec.h"
#include "temp_files.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {
// Writes small images with known samples into a temporary folder, reads them back and compares
// sample by sample, then feeds the readers input they must refuse. Each test owns its folder and
// images, so the tests share no state and can run in any order. Pixels travel as 16-bit RGBA in
// row order, whichever format they pass through. Samples supplies a repeatable pattern, so the
// same call gives the same picture on both sides of a comparison.
std::vector<uint16_t> Samples(int width, int height) {
  std::vector<uint16_t> rgba((size_t)width * height * 4);
  // The sum is cut to 16 bits: sample 1 is 40503 (0x9E37) and sample 2 is 81006 - 65536 = 15470.
  // High and low bytes differ, so swapped bytes or shifted samples show up in the comparison.
  for (size_t i = 0; i < rgba.size(); i++) rgba[i] = (uint16_t)(i * 40503u + (i >> 3) * 977u);
  return rgba;
}
}  // namespace

TEST(ImageFile, SixteenBitPngsReadBackExactly) {
  TempFolder folder;
  // The sizes run from a single pixel through odd widths to a larger picture. Each pass writes to
  // the same path, so the writer must also replace an existing file.
  const int sizes[][2] = {{1, 1}, {3, 2}, {17, 5}, {64, 48}};
  for (const auto& size : sizes) {
    const int width = size[0], height = size[1];
    std::vector<uint16_t> rgba = Samples(width, height);
    std::string path = folder.File("deep.png"), problem;
    ASSERT_TRUE(WritePng16(path, width, height, rgba.data(), problem)) << problem;
    Image16 image;
    ASSERT_TRUE(ReadPng16(path, image, problem)) << problem;
    EXPECT_EQ(image.width, width);
    EXPECT_EQ(image.height, height);
    EXPECT_EQ(image.rgba, rgba) << width << " x " << height;
  }
}

TEST(ImageFile, EightBitPngsOfEveryChannelCountReadAsSixteenBits) {
  TempFolder folder;
  const int width = 5, height = 3;
  // One channel is grey, two are grey and alpha, three are RGB and four are RGBA.
  for (int channels = 1; channels <= 4; channels++) {
    std::vector<unsigned char> samples((size_t)width * height * channels);
    for (size_t i = 0; i < samples.size(); i++) samples[i] = (unsigned char)(i * 37 + channels);
    std::string path = folder.File("eight.png"), problem;
    ASSERT_TRUE(WritePng8(path, width, height, channels, samples.data()));
    Image16 image;
    ASSERT_TRUE(ReadPng16(path, image, problem)) << problem;
    for (int p = 0; p < width * height; p++) {
      const unsigned char* in = &samples[(size_t)p * channels];
      const uint16_t* out = &image.rgba[(size_t)p * 4];
      const bool grey = channels <= 2, alpha = channels % 2 == 0;
      // An 8-bit value v widens to v * 257, which repeats its byte: 1 becomes 257 and 255 becomes
      // 65535, so both ends of the range are kept. Grey goes into all three colours.
      for (int c = 0; c < 3; c++) EXPECT_EQ(out[c], in[grey ? 0 : c] * 257) << channels << " " << p;
      // Alpha is the last channel when there is one; a picture without alpha must read as opaque,
      // 65535.
      EXPECT_EQ(out[3], alpha ? in[channels - 1] * 257 : 65535) << channels << " " << p;
    }
  }
  EXPECT_FALSE(WritePng8(folder.File("none.png"), 0, 3, 3, nullptr));
}

TEST(ImageFile, FramesGoToPamExactlyAndToPngAsHighBytes) {
  TempFolder folder;
  MemoryBitmap frame;
  ASSERT_TRUE(frame.Allocate(3, 2));
  // The values tell the two formats apart: red differs between columns only in its low byte, blue
  // 0x00FF has nothing in its high byte, and alpha 1000 has the high byte 3.
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 3; x++)
      *frame.Pixel(x, y) =
          BMM_Color_64{(WORD)(0x1234 + x), (WORD)(0xFF00 + y), 0x00FF, (WORD)(x * 1000)};
  std::string problem;
  // The extension picks the format, and the capitals in .PAM must not matter.
  const std::string pam = folder.File("frame.PAM"), png = folder.File("frame.png");
  ASSERT_TRUE(WriteFrameFile(pam, frame, problem)) << problem;
  ASSERT_TRUE(WriteFrameFile(png, frame, problem)) << problem;
  Image16 exact, high;
  ASSERT_TRUE(ReadPam16(pam, exact, problem)) << problem;
  ASSERT_TRUE(ReadPng16(png, high, problem)) << problem;
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 3; x++) {
      const BMM_Color_64& pixel = *frame.Pixel(x, y);
      const WORD samples[4] = {pixel.r, pixel.g, pixel.b, pixel.a};
      for (int c = 0; c < 4; c++) {
        // Rows follow each other without padding, four samples a pixel: blue of pixel (1, 1) is at
        // (3 + 1) * 4 + 2 = 18.
        size_t at = ((size_t)y * 3 + x) * 4 + c;
        EXPECT_EQ(exact.rgba[at], samples[c]);
        // The low byte is dropped, not rounded: 0x1234 reads back as 0x1212, and 0x00FF as 0
        // although 257 would be nearer.
        EXPECT_EQ(high.rgba[at], (samples[c] >> 8) * 257);
      }
    }
  // A missing folder is not created; the write fails with the system's reason.
  EXPECT_FALSE(WriteFrameFile(folder.File("no\\folder\\f.png"), frame, problem));
  EXPECT_EQ(problem, "cannot write " + folder.File("no\\folder\\f.png") + ": " +
                         SystemReason(ERROR_PATH_NOT_FOUND));
}

TEST(ImageFile, PamFilesMustHoldWhatTheirHeaderAnnounces) {
  const std::vector<uint16_t> rgba = Samples(2, 1);
  std::vector<uint8_t> pam;
  ASSERT_TRUE(EncodePam16(2, 1, rgba.data(), pam));
  const std::string text(pam.begin(), pam.end());
  const std::string header =
      "P7\nWIDTH 2\nHEIGHT 1\nDEPTH 4\nMAXVAL 65535\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
  ASSERT_EQ(text.substr(0, header.size()), header);
  Image16 image;
  ASSERT_TRUE(DecodePam16(pam.data(), pam.size(), image));
  EXPECT_EQ(image.rgba, rgba);
  const std::string data = text.substr(header.size());
  // In order: nothing, no header, a byte short, a byte over, another magic number, three channels,
  // 8-bit samples, sides that announce 34358689800 bytes (more than 32 bits can count), negative
  // sides whose product is still 2, and a header line too many.
  const std::string rows[] = {
      "",
      data,
      header + data.substr(1),
      header + data + "x",
      "P6\nWIDTH 2\nHEIGHT 1\nDEPTH 4\nMAXVAL 65535\nTUPLTYPE RGB_ALPHA\nENDHDR\n" + data,
      "P7\nWIDTH 2\nHEIGHT 1\nDEPTH 3\nMAXVAL 65535\nTUPLTYPE RGB\nENDHDR\n" + data,
      "P7\nWIDTH 2\nHEIGHT 1\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n" + data,
      "P7\nWIDTH 65535\nHEIGHT 65535\nDEPTH 4\nMAXVAL 65535\nTUPLTYPE RGB_ALPHA\nENDHDR\n" + data,
      "P7\nWIDTH -2\nHEIGHT -1\nDEPTH 4\nMAXVAL 65535\nTUPLTYPE RGB_ALPHA\nENDHDR\n" + data,
      "P7\nWIDTH 2\nHEIGHT 1\nDEPTH 4\nMAXVAL 65535\nTUPLTYPE RGB_ALPHA\nCOMMENT x\nENDHDR\n" +
          data,
  };
  for (const std::string& row : rows) {
    EXPECT_FALSE(DecodePam16(reinterpret_cast<const uint8_t*>(row.data()), row.size(), image))
        << row.substr(0, 60);
    // The image still holds eight samples from the good decode when the first row arrives, so a
    // refusal must clear it.
    EXPECT_TRUE(image.rgba.empty());
  }
}

TEST(ImageFile, UnreadableFilesAreNamedInTheMessage) {
  TempFolder folder;
  Image16 image;
  std::string problem;
  EXPECT_FALSE(ReadPng16(folder.File("missing.png"), image, problem));
  EXPECT_EQ(problem, "cannot open " + folder.File("missing.png") + ": " +
                         SystemReason(ERROR_FILE_NOT_FOUND));
  std::string text = folder.Write("text.png", "not a picture");
  EXPECT_FALSE(ReadPng16(text, image, problem));
  EXPECT_EQ(problem, "cannot read " + text + " as a PNG (not a PNG file)");
  // A header of 20000 x 20000 pixels and nothing behind it.
  std::string huge = folder.Write(
      "huge.png", std::string("\x89PNG\r\n\x1a\n", 8) +
                      std::string("\0\0\0\x0dIHDR\0\0\x4e\x20\0\0\x4e\x20\x08\0\0\0\0", 21) +
                      std::string("\xc6\x1b\x19\xe5", 4) +
                      std::string("\0\0\0\x01IDAT\0\x28\x38\x7d\xe8", 13) +
                      std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12));
  // At eight bytes a pixel this needs 3200000000 bytes. The size must be reported as such, not as
  // a damaged PNG.
  EXPECT_FALSE(ReadPng16(huge, image, problem));
  EXPECT_EQ(problem, huge + ": too large for memory (20000 x 20000 pixels)");
  EXPECT_FALSE(ReadPam16(text, image, problem));
  EXPECT_THAT(problem, StartsWith("cannot read " + text + " as a 16-bit RGBA PAM file"));
}
