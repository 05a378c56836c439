// Video Post's frames keep the bits of their input: a 16-bit PNG gives 16-bit PNG frames that
// hold what the filter computed, sample for sample as the .pam frames do; an 8-bit one, 8-bit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_video_post.h"
#include "formats/image_file.h"
#include "host_test.h"
#include "temp_files.h"
#include "videopost/video_post.h"

namespace {
// The bit depth in a PNG file's header; 0 when it holds none.
int PngBitDepth(const std::string& path) {
  std::string bytes = ReadTextFile(path);
  return bytes.size() > 24 ? (unsigned char)bytes[24] : 0;
}

class VideoPostDepthTest : public HostTest {
 protected:
  // Runs quillan over two frames of `input` into `pattern`; the colour runs from 0x1234 up, so
  // every sample of a 16-bit frame has a low byte of its own.
  void Run(const std::string& input, const std::string& pattern) {
    VideoPost run(host.recorder, host.ip, host.plugins);
    ASSERT_TRUE(run.CreateFilter("quillan"));
    const unsigned char block[20] = {0, 0, 0,    0,    0x34, 0x12, 0x35, 0x12, 0x36, 0x12,
                                     0, 0, 0xFF, 0xFF, 0xFE, 0xFF, 0xFD, 0xFF, 0,    0};
    ASSERT_TRUE(run.LoadConfigure(std::vector<unsigned char>(block, block + 20)));
    VideoPostJob job;
    job.inputPath = input;
    job.outputPattern = pattern;
    job.frameCount = 2;
    std::vector<std::string> written;
    std::string problem;
    ASSERT_TRUE(RunVideoPostJob(run, job, nullptr, written, problem)) << problem;
  }
  TempFolder folder;
};
}  // namespace

TEST_F(VideoPostDepthTest, FramesOfA16BitPictureAre16BitPngsEqualToThePam) {
  LoadBuildPlugins();
  const std::vector<uint16_t> deep = {0x0102, 0x0304, 0x0506, 0x0708, 0xF1F2, 0xF3F4, 0xF5F6, 7};
  std::string problem;
  const std::string input = folder.File("deep.png");
  ASSERT_TRUE(WritePng16(input, 2, 1, deep.data(), problem)) << problem;
  Run(input, folder.File("f%d.png"));
  Run(input, folder.File("f%d.pam"));
  for (const char* frame : {"f0", "f1"}) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(PngBitDepth(folder.File(std::string(frame) + ".png")), 16);
    Image16 png, pam;
    ASSERT_TRUE(ReadPng16(folder.File(std::string(frame) + ".png"), png, problem)) << problem;
    ASSERT_TRUE(ReadPam16(folder.File(std::string(frame) + ".pam"), pam, problem)) << problem;
    EXPECT_EQ(png.rgba, pam.rgba);
    EXPECT_NE(pam.rgba[0] & 0xFF, 0) << "a low byte of its own";
  }
}

TEST_F(VideoPostDepthTest, FramesOfAn8BitPictureAre8BitPngs) {
  LoadBuildPlugins();
  const unsigned char rgb[2 * 3] = {10, 20, 30, 40, 50, 60};
  const std::string input = folder.File("flat.png");
  ASSERT_TRUE(WritePng8(input, 2, 1, 3, rgb));
  Run(input, folder.File("f%d.png"));
  EXPECT_EQ(PngBitDepth(folder.File("f0.png")), 8);
  Image16 png;
  std::string problem;
  ASSERT_TRUE(ReadPng16(folder.File("f0.png"), png, problem)) << problem;
  EXPECT_EQ(png.rgba[0], 0x12 * 257) << "the high byte of 0x1234";
}
