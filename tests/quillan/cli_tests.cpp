// plughost quillan on small PNG fixtures: the frames it writes and how it answers bad input.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/image_file.h"
#include "run_program.h"
#include "temp_files.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {
// A 3 x 2 RGBA picture, 8 bits per sample, every alpha different.
const int kWidth = 3;
// The mask test with a one-line mask relies on the picture having a second line.
const int kHeight = 2;
// clang-format off
const unsigned char kPicture[kWidth * kHeight * 4] = {
    10, 20, 30, 1,   40, 50, 60, 2,   70, 80, 90, 3,
    15, 25, 35, 250, 45, 55, 65, 251, 75, 85, 95, 255,
};
// clang-format on

class QuillanCliTest : public ::testing::Test {
 protected:
  // The fixture writes the picture anew for each test. A fatal failure here makes GoogleTest skip
  // the test body, so no test runs without its input.
  void SetUp() override {
    picture = folder.File("in.png");
    ASSERT_TRUE(WritePng8(picture, kWidth, kHeight, 4, kPicture));
  }
  // The arguments are joined into one command line, so a path has to go through Quoted before it
  // is passed in.
  ProgramRun Quillan(const std::string& arguments) {
    return RunProgram("plughost.exe quillan " + arguments);
  }

  TempFolder folder;
  std::string picture;
};
}  // namespace

TEST_F(QuillanCliTest, EveryFrameOfTheRunIsWrittenWithExactValues) {
  // Without --frame the whole run is written, and the %d in the output name takes the frame
  // number: frame0.pam, frame1.pam and frame2.pam.
  ProgramRun run = Quillan(Quoted(picture) + " " + Quoted(folder.File("frame%d.pam")) +
                           " --frames 3 --start 2000,2000,2000 --end 1000,1000,1000");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // The step is (1000 - 2000) / 3 = -333, truncated, so the frames hold 2000, 2000 - 333 = 1667
  // and 2000 - 666 = 1334. The end value 1000 itself is not reached.
  const int expected[] = {2000, 1667, 1334};
  for (int frame = 0; frame < 3; frame++) {
    Image16 image;
    std::string problem;
    ASSERT_TRUE(ReadPam16(folder.File("frame" + std::to_string(frame) + ".pam"), image, problem))
        << problem;
    // The size checks are fatal because the loop below indexes the samples by kWidth and kHeight;
    // a smaller image would be read past its end.
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    for (int i = 0; i < kWidth * kHeight; i++) {
      const unsigned short* pixel = &image.rgba[i * 4];
      EXPECT_EQ(pixel[0], expected[frame]) << "frame " << frame << " pixel " << i;
      EXPECT_EQ(pixel[1], expected[frame]);
      EXPECT_EQ(pixel[2], expected[frame]);
      // An 8-bit sample v widens to v * 257, which repeats the byte: 1 becomes 257, 250 becomes
      // 64250 and 255 becomes 65535.
      EXPECT_EQ(pixel[3], kPicture[i * 4 + 3] * 257) << "alpha as read";
    }
  }
}

TEST_F(QuillanCliTest, OneFrameFromABlockThroughAMaskOfA16BitPicture) {
  // Left pixel of each line kept by a white mask, the others replaced under a black one.
  std::vector<unsigned short> deep = {0x1234, 0x2345, 0x3456, 0x4567, 1, 2, 3, 4,
                                      0xFFF0, 0xFFF1, 0xFFF2, 0xFFF3, 5, 6, 7, 8};
  // The fixture's picture has 8 bits per sample, so this test writes its own. Samples such as
  // 0x1234 have different high and low bytes, so swapped bytes or a detour through 8 bits would
  // show.
  std::string deepPicture = folder.File("deep.png");
  std::string problem;
  ASSERT_TRUE(WritePng16(deepPicture, 2, 2, deep.data(), problem)) << problem;
  const unsigned char mask[2 * 2 * 3] = {255, 255, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0};
  std::string maskPicture = folder.File("mask.png");
  ASSERT_TRUE(WritePng8(maskPicture, 2, 2, 3, mask));
  // reserved 0; start 1000,2000,3000,alpha 0; end 3000,2000,1000,alpha 0 (little-endian words)
  const std::string block = "00000000e803d007b80b0000b80bd007e8030000";
  // --frame 1 picks a single frame out of the run of 4, and %03d pads its number, so the result is
  // one001.pam.
  ProgramRun run =
      Quillan(Quoted(deepPicture) + " " + Quoted(folder.File("one%03d.pam")) +
              " --frames 4 --frame 1 --block " + block + " --mask " + Quoted(maskPicture));
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  Image16 image;
  // Under the black mask red is 1000 + (3000 - 1000) / 4 = 1500, green stays 2000 and blue is 3000
  // - 500 = 2500. Those pixels keep their own alphas 4 and 8, although the block holds alpha 0.
  ASSERT_TRUE(ReadPam16(folder.File("one001.pam"), image, problem)) << problem;
  // clang-format off
  const std::vector<unsigned short> expected = {0x1234, 0x2345, 0x3456, 0x4567, 1500, 2000, 2500, 4,
                                                0xFFF0, 0xFFF1, 0xFFF2, 0xFFF3, 1500, 2000, 2500, 8};
  // clang-format on
  EXPECT_EQ(image.rgba, expected) << "frame 1 of 4: steps 500, 0 and -500";
}

TEST_F(QuillanCliTest, APngOutputHoldsTheHighBytes) {
  std::string out = folder.File("out.png");
  // The three channels are 0x1234, 0xFFFF and 0x00FF, and the run has one frame, so the start
  // colour is written unchanged before the reduction to 8 bits.
  ProgramRun run =
      Quillan(Quoted(picture) + " " + Quoted(out) + " --frames 1 --frame 0 --start 4660,65535,255");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  Image16 image;
  std::string problem;
  ASSERT_TRUE(ReadPng16(out, image, problem)) << problem;
  // 0x1234 is cut to its high byte 0x12, which reads back as 0x1212.
  EXPECT_EQ(image.rgba[0], 0x12 * 257);
  EXPECT_EQ(image.rgba[1], 0xFF * 257);
  // 255 has the high byte 0. The low byte is dropped, not rounded up.
  EXPECT_EQ(image.rgba[2], 0);
  // Alpha 1 is widened to 0x0101 on reading, and its high byte is 1 again, so an 8-bit alpha
  // survives the round trip.
  EXPECT_EQ(image.rgba[3], 1 * 257);
}

TEST_F(QuillanCliTest, AFrameTheFilterCannotFinishExitsWithOne) {
  const unsigned char shortMask[kWidth * 3] = {0};  // one line for a picture of two
  std::string mask = folder.File("short.png");
  ASSERT_TRUE(WritePng8(mask, kWidth, 1, 3, shortMask));
  ProgramRun run = Quillan(Quoted(picture) + " " + Quoted(folder.File("f.pam")) +
                           " --frames 1 --frame 0 --mask " + Quoted(mask));
  // Exit code 1 stands for a render that failed after the arguments were accepted; refused
  // arguments give 2, as the next test expects.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.errors, HasSubstr("stopped on frame 0"));
  EXPECT_EQ(ReadTextFile(folder.File("f.pam")), "") << "no partly filled frame is written";
}

TEST_F(QuillanCliTest, BadArgumentsAreRefusedWithOneLine) {
  const std::string in = Quoted(picture);
  const std::string out = Quoted(folder.File("x%d.pam"));
  const std::string missing = Quoted(folder.File("missing.png"));
  // The first four rows are incomplete command lines; the later ones carry one fault each. 65536
  // and -1 lie just outside the 16-bit range, and x.pam has no place for the number that two
  // frames need. A block is 20 bytes, so 40 hex digits: 0011 is too short, forty g have the right
  // length but are no digits, and forty zeros are refused because --start comes with them.
  const std::string rows[] = {
      "",
      in,
      in + " " + out,
      in + " " + out + " --frames",
      in + " " + out + " --frames many",
      in + " " + out + " --frames 0",
      in + " " + Quoted(folder.File("x.pam")) + " --frames 2",
      in + " " + Quoted(folder.File("x%s.pam")) + " --frames 2",
      in + " " + Quoted(folder.File("x%d%d.pam")) + " --frames 2",
      in + " " + out + " --frames 2 --start 1,2",
      in + " " + out + " --frames 2 --end 1,2,65536",
      in + " " + out + " --frames 2 --end -1,2,3",
      in + " " + out + " --frames 2 --start 0x,1,2",
      in + " " + out + " --frames 2 --block 0011",
      in + " " + out + " --frames 2 --block " + std::string(40, 'g'),
      in + " " + out + " --frames 2 --block " + std::string(40, '0') + " --start 1,2,3",
      in + " " + out + " --frames 2 --speed 3",
      missing + " " + out + " --frames 2",
      in + " " + out + " --frames 2 --mask " + missing,
  };
  for (const std::string& arguments : rows) {
    ProgramRun run = Quillan(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments;
    EXPECT_THAT(run.errors, StartsWith("plughost: quillan: ")) << arguments;
    // The first newline must also be the last character, so the message is one finished line. With
    // empty output both sides would be equal too, which is why the StartsWith check above is
    // needed.
    EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "one line: " << run.errors;
  }
}
