// What the filter answers Video Post about itself, and its configuration block.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "quillan_fixture.h"

TEST_F(QuillanTest, AnswersVideoPostAboutItself) {
  ImageFilter* filter = Filter();
  const LoadedPlugin* plugin = host.plugins.Find("quillan");
  ASSERT_NE(plugin, nullptr);
  EXPECT_STREQ(filter->Description(), "Quillan");
  EXPECT_EQ(std::string(filter->Description()), plugin->classDesc->ClassName())
      << "the description and the class name are one text";
  EXPECT_GT(strlen(filter->AuthorName()), 0u);
  EXPECT_GT(strlen(filter->CopyrightMessage()), 0u);
  EXPECT_EQ(filter->Version(), 100u);
  EXPECT_EQ(filter->Capability(), IMGFLT_MASK | IMGFLT_CONTROL | IMGFLT_FILTER);
  // The plain number pins the values of the three flags, not just their combination.
  EXPECT_EQ(filter->Capability(), 7u);
  EXPECT_EQ(filter->Max(), &host.ip) << "the host's own answers are kept";
  EXPECT_EQ(filter->ChannelsRequired(), 0u);
  EXPECT_FALSE(filter->IsInteractive());
}

TEST_F(QuillanTest, ANewFilterRunsFromOpaqueBlackToOpaqueWhite) {
  // No block has been restored yet, so this is the state a filter is created with.
  EXPECT_EQ(run.SaveConfigure(), QuillanBlock(0, {0, 0, 0, 65535}, {65535, 65535, 65535, 65535}));
}

TEST_F(QuillanTest, TheBlockComesBackByteForByte) {
  Block stored;
  // Steps of 7 give twenty different bytes, wrapping past 255 on the way: the last is 0xA1 + 133 =
  // 294, stored as 0x26. A field that is lost, moved or swapped therefore changes the block.
  for (int i = 0; i < 20; i++) stored.push_back((unsigned char)(0xA1 + 7 * i));
  ASSERT_TRUE(run.LoadConfigure(stored));
  // 4 reserved bytes and two colours of four 2-byte channels make 20.
  EXPECT_EQ(Filter()->EvaluateConfigure(), 20u);
  EXPECT_EQ(run.SaveConfigure(), stored) << "reserved and both alpha words included";
}

TEST_F(QuillanTest, TheBlockIsLittleEndianRgbaPairs) {
  ASSERT_TRUE(run.LoadConfigure(QuillanBlock(0, {0x1234, 0x5678, 0x9ABC, 1}, {0, 0, 0, 2})));
  source.Allocate(1, 1);
  EXPECT_TRUE(RenderFrame(0, 1));
  // Frame 0 takes the start colour as stored, so swapped bytes or channels would show. The alpha 0
  // belongs to the source pixel; the block's alpha 1 is not used.
  EXPECT_EQ(*source.Pixel(0, 0), (BMM_Color_64{0x1234, 0x5678, 0x9ABC, 0}));
}

TEST_F(QuillanTest, ANullBlockIsRefusedAndChangesNothing) {
  Block before = run.SaveConfigure();
  // The filter is called directly because the run's own helpers work on a Block and cannot pass a
  // null pointer.
  EXPECT_FALSE(Filter()->LoadConfigure(nullptr));
  EXPECT_FALSE(Filter()->SaveConfigure(nullptr));
  EXPECT_EQ(run.SaveConfigure(), before);
}
