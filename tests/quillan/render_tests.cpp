// The frame fill as Video Post drives it: the colour of each frame, the messages before every
// line, the mask, and what is left of the frame when a line cannot be read or written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "frame_color_cases.h"
#include "quillan_fixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {
// All four channels differ from each other and from kFrameColor, so a kept, filled or mixed-up
// channel can be told apart.
const BMM_Color_64 kImage = {10000, 40000, 65535, 1234};
// With equal ends the step is 0, so tests of lines and masks need not care which frame they
// render.
const BMM_Color_64 kFrameColor = {60000, 0, 30000, 0};  // start and end of a constant run
const WORD kOpaque = 65535;

// The grey weights 299, 587 and 114 add up to 1000, so three equal channels give a mask of exactly
// this value.
BMM_Color_64 Grey(WORD value) { return BMM_Color_64{value, value, value, kOpaque}; }
}  // namespace

class QuillanRenderTest : public QuillanTest {
 protected:
  // Lines [first, last) of the source hold `colour`.
  void ExpectLines(int first, int last, BMM_Color_64 color) {
    // An ASSERT stops at the first wrong pixel, which keeps a badly filled image from flooding the
    // output. It returns from this helper, not from the test.
    for (int y = first; y < last; y++)
      for (int x = 0; x < source.Width(); x++)
        ASSERT_EQ(*source.Pixel(x, y), color) << "pixel " << x << ", line " << y;
  }
};

TEST_F(QuillanRenderTest, EachFrameTakesItsStepTowardTheEndColor) {
  for (const FrameColorCase& row : kFrameColorCases) {
    // Only red runs. Green and blue have equal ends and must stay 0 and 500, whatever red's step
    // is.
    SetColors({(WORD)row.start, 0, 500, 0}, {(WORD)row.end, 0, 500, 0});
    // The source is made anew for each row, since the fill of the previous row has overwritten it.
    MakeSource(2, 1, kImage);
    EXPECT_TRUE(RenderFrame(row.current, row.count));
    EXPECT_EQ(*source.Pixel(1, 0), (BMM_Color_64{(WORD)row.expected, 0, 500, kImage.a}))
        << row.start << " to " << row.end << ", frame " << row.current << " of " << row.count
        << ": " << row.why;
  }
}

TEST_F(QuillanRenderTest, ChannelsRunIndependently) {
  SetColors({0, 65535, 300, 0}, {65535, 0, 300, 0});
  MakeSource(1, 1, kImage);
  EXPECT_TRUE(RenderFrame(1, 4));
  // 65535 / 4 truncates to 16383. Red rises by that to 16383, green falls by it to 65535 - 16383 =
  // 49152, and blue has step 0.
  EXPECT_EQ(*source.Pixel(0, 0), (BMM_Color_64{16383, 49152, 300, kImage.a}));
}

TEST_F(QuillanRenderTest, TheColorFollowsTheQueueNotTheFilterEntry) {
  SetColors({1000, 0, 0, 0}, {2000, 0, 0, 0});
  MakeSource(1, 1, kImage);
  run.SetFrames(3);
  // Counting by the entry's single frame would give 1000 + 1000 = 2000 on frame 1; the queue's 3
  // frames give 1000 + 333.
  run.info.FilterRange = FrameRange(0, 0, 0);  // an entry one frame long
  run.SetSource(&source);
  // The run is called directly, because the fixture's RenderFrame would set the frames again.
  EXPECT_TRUE(run.RenderFrame(1));
  EXPECT_EQ(source.Pixel(0, 0)->r, 1333) << "frame 1 of the queue's 3";
}

// The lines are 15 pixels wide: eight for the widest instruction set, four for the narrower one,
// three one by one.
TEST_F(QuillanRenderTest, WithoutAMaskEveryLineTakesTheColorAndKeepsItsAlpha) {
  SetColors(kFrameColor, kFrameColor);
  const int width = 8 + 4 + 3;
  MakeSource(width, 2, kImage);
  // Each pixel gets its own alpha, at most 14 * 4001 + 7 = 56021, so it fits a WORD. An alpha
  // taken from a neighbour in the same group of pixels would show.
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < width; x++) source.Pixel(x, y)->a = (WORD)(x * 4001 + y * 7);
  EXPECT_TRUE(RenderFrame(0, 1));
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < width; x++)
      EXPECT_EQ(*source.Pixel(x, y), (BMM_Color_64{60000, 0, 30000, (WORD)(x * 4001 + y * 7)}))
          << "pixel " << x << ", line " << y;
  // Each line is written once, as a whole.
  EXPECT_EQ(source.WriteCount(), 2);
  EXPECT_THAT(FilterMessages(),
              ElementsAre("FLT_PROGRESS(line=0 last=1)", "FLT_CHECKABORT(wParam=0 flag=0)",
                          "FLT_PROGRESS(line=1 last=1)", "FLT_CHECKABORT(wParam=0 flag=0)"));
}

TEST_F(QuillanRenderTest, AOneLineImageReportsLastLineZero) {
  MakeSource(4, 1, kImage);
  EXPECT_TRUE(RenderFrame(0, 1));
  EXPECT_THAT(FilterMessages(),
              ElementsAre("FLT_PROGRESS(line=0 last=0)", "FLT_CHECKABORT(wParam=0 flag=0)"));
}

TEST_F(QuillanRenderTest, AnImageOfHeightZeroSucceedsWithoutAMessage) {
  // MakeSource is not called here, so the source has height 0 and there is no line to report.
  EXPECT_TRUE(RenderFrame(0, 1)) << "the source holds no image";
  EXPECT_THAT(FilterMessages(), IsEmpty());
}

TEST_F(QuillanRenderTest, WithoutSourceOrFrameInformationNothingStarts) {
  MakeSource(2, 2, kImage);
  run.SetSource(nullptr);
  EXPECT_FALSE(run.RenderFrame(0)) << "no source set";
  // A new filter has been given no filter information yet. It gets its source directly, and Render
  // is called past the run, so that nothing else is handed to it.
  ASSERT_TRUE(run.CreateFilter("quillan"));
  Filter()->SetSource(&source);
  EXPECT_FALSE(Filter()->Render(run.window.Handle())) << "no filter information set";
  EXPECT_THAT(FilterMessages(), IsEmpty());
  ExpectLines(0, 2, kImage);
}

TEST_F(QuillanRenderTest, AnAbortStopsBeforeTheLineItWasAskedFor) {
  SetColors(kFrameColor, kFrameColor);
  MakeSource(2, 4, kImage);
  run.window.AbortAtLine(0);
  EXPECT_FALSE(RenderFrame(0, 1));
  ExpectLines(0, 4, kImage);
  EXPECT_THAT(FilterMessages(),
              ElementsAre("FLT_PROGRESS(line=0 last=3)", "FLT_CHECKABORT(wParam=0 flag=0 abort)"));
  // The first abort left the image as it was, so the second run starts from the same source.
  host.recorder.Clear();
  run.window.AbortAtLine(2);
  EXPECT_FALSE(RenderFrame(0, 1));
  ExpectLines(0, 2, {60000, 0, 30000, kImage.a});
  ExpectLines(2, 4, kImage);
  EXPECT_EQ(host.recorder.Count("FLT_PROGRESS"), 3);
  EXPECT_EQ(host.recorder.Count("FLT_CHECKABORT"), 3) << "a fresh abort flag in every call";
}

TEST_F(QuillanRenderTest, AFailingReadOrWriteOnLineKStopsThereAndKeepsTheLinesBefore) {
  const BMM_Color_64 filled = {60000, 0, 30000, kImage.a};
  struct Row {
    const char* what;
    // A pointer to the member function that arms the failure, so that one loop can test all three
    // kinds on either bitmap.
    void (MemoryBitmap::*arm)(int);
    bool onMask;
  };
  const Row rows[] = {{"line read", &MemoryBitmap::FailLineReadAt, false},
                      {"mask read", &MemoryBitmap::FailGrayReadAt, true},
                      {"write", &MemoryBitmap::FailWriteAt, false}};
  const int k = 2;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    SetColors(kFrameColor, kFrameColor);
    // A fresh image for each row, because the previous row left its first lines filled.
    MakeSource(3, 5, kImage);
    MemoryBitmap mask;
    ASSERT_TRUE(mask.Allocate(3, 5));  // all 0: the pure colour
    run.SetMask(&mask);
    ((row.onMask ? mask : source).*row.arm)(k);
    host.recorder.Clear();
    EXPECT_FALSE(RenderFrame(0, 1));
    ExpectLines(0, k, filled);
    ExpectLines(k, 5, kImage);
    EXPECT_EQ(source.WriteCount(), k);
    EXPECT_EQ(host.recorder.Count("FLT_PROGRESS"), k + 1);
    // The mask lives only for this pass of the loop, so the run must let go of it before it is
    // destroyed.
    run.SetMask(nullptr);
  }
}

TEST_F(QuillanRenderTest, TheMaskKeepsBlendsOrReplacesEachPixel) {
  // The mask is the weight of the image over the frame colour. For 32768, red is 60000 + (10000 -
  // 60000) * 32768 / 65535 = 60000 - 25000 = 35000, and blue is 30000 + 35535 * 32768 / 65535 =
  // 47767. For 1, the red difference is below one and truncates to 0.
  struct Row {
    WORD mask;
    BMM_Color_64 expected;
    const char* why;
  };
  const Row rows[] = {
      {0, {60000, 0, 30000, 1234}, "the pure colour, alpha as read"},
      {1, {60000, 0, 30000, 1234}, "a blend that truncates to the colour"},
      {32768, {35000, 20000, 47767, 1234}, "half way, truncated toward zero both ways"},
      {65529, {10005, 39996, 65531, 1234}, "the last value that still blends"},
      {65530, kImage, "from 65530 up the pixel stays as read"},
      {65535, kImage, ""},
  };
  // One pixel per row of the table, so a new row widens the image by itself.
  const int width = sizeof(rows) / sizeof(rows[0]);
  SetColors(kFrameColor, kFrameColor);
  MakeSource(width, 1, kImage);
  MemoryBitmap mask;
  ASSERT_TRUE(mask.Allocate(width, 1));
  for (int x = 0; x < width; x++) *mask.Pixel(x, 0) = Grey(rows[x].mask);
  run.SetMask(&mask);
  EXPECT_TRUE(RenderFrame(0, 1));
  for (int x = 0; x < width; x++)
    EXPECT_EQ(*source.Pixel(x, 0), rows[x].expected)
        << "mask " << rows[x].mask << ": " << rows[x].why;
}

TEST_F(QuillanRenderTest, TheMaskIsTheGreyOfItsPixels) {
  SetColors(kFrameColor, kFrameColor);
  MakeSource(2, 1, kImage);
  MemoryBitmap mask;
  ASSERT_TRUE(mask.Allocate(2, 1));
  // (299 * 65535 + 587 * 65535 + 114 * 65000) / 1000 = 65474: blends although blue is high.
  *mask.Pixel(0, 0) = {65535, 65535, 65000, 0};
  *mask.Pixel(1, 0) = {65535, 65535, 65535, 0};
  run.SetMask(&mask);
  EXPECT_TRUE(RenderFrame(0, 1));
  // A mask taken from red or green alone would be 65535 and keep this pixel; the grey 65474 lies
  // below 65530 and blends it.
  EXPECT_NE(*source.Pixel(0, 0), kImage);
  EXPECT_EQ(*source.Pixel(1, 0), kImage);
}

TEST_F(QuillanRenderTest, PixelsRightOfANarrowerMaskTakeThePureColor) {
  SetColors(kFrameColor, kFrameColor);
  MakeSource(4, 2, kImage);
  MemoryBitmap mask;
  ASSERT_TRUE(mask.Allocate(2, 2));
  mask.Fill(Grey(65535));
  run.SetMask(&mask);
  EXPECT_TRUE(RenderFrame(0, 1));
  for (int y = 0; y < 2; y++) {
    // Column 1 is the mask's last and is kept by the white. Columns 2 and 3 have no mask pixel and
    // are filled as if the mask were 0 there.
    EXPECT_EQ(*source.Pixel(1, y), kImage);
    EXPECT_EQ(*source.Pixel(2, y), (BMM_Color_64{60000, 0, 30000, kImage.a}));
    EXPECT_EQ(*source.Pixel(3, y), (BMM_Color_64{60000, 0, 30000, kImage.a}));
  }
}

TEST_F(QuillanRenderTest, AMaskWiderThanTheSourceIsReadOnlyAsWideAsTheSource) {
  SetColors(kFrameColor, kFrameColor);
  MakeSource(3, 2, kImage);
  MemoryBitmap mask;
  ASSERT_TRUE(mask.Allocate(4, 2));  // one wider: a plain count mismatch, not a crash
  mask.Fill(Grey(65535));
  run.SetMask(&mask);
  EXPECT_TRUE(RenderFrame(0, 1));
  EXPECT_EQ(mask.LargestGrayRead(), 3) << "the filter's mask line holds the source's width";
  // The part of the white mask that is read covers the whole source, so the image stays as it was.
  ExpectLines(0, 2, kImage);
}

// The queue's current frame is the frame number itself, counted from 0 whatever frame the queue
// starts at: a queue of frames 10 to 19 is past its count from its first frame on, so each of
// its frames takes the end colour.
TEST_F(QuillanRenderTest, AQueueStartingLaterCountsItsFramesFromZero) {
  SetColors({1000, 0, 0, 0}, {2000, 0, 0, 0});
  MakeSource(1, 1, kImage);
  run.SetSource(&source);
  struct Row {
    int first, last, current;
    WORD expected;
  };
  // Ten frames give a step of 100: frame 10 lands on 2000, frame 12 would be 2200 and is clamped,
  // and frame 2 is 1200. Twenty frames give a step of 50, so frame 12 is 1000 + 600 = 1600.
  const Row rows[] = {{10, 19, 10, 2000}, {10, 19, 12, 2000}, {0, 9, 2, 1200}, {0, 19, 12, 1600}};
  for (const Row& row : rows) {
    run.info.QueueRange = FrameRange(row.first, row.last, 0);
    run.info.FilterRange = FrameRange(row.first, row.last, 0);
    EXPECT_TRUE(run.RenderFrame(row.current));
    EXPECT_EQ(source.Pixel(0, 0)->r, row.expected)
        << "frame " << row.current << " of " << row.first << ".." << row.last;
  }
}

TEST_F(QuillanRenderTest, EveryBlendIsExactlyTheIntegerLerp) {
  // Frame colour 0, 65535 and 32768 blends up, down and both ways, through the host's Lerp. The
  // line's last seven pixels go four through the narrower instruction set and three through
  // Lerp itself.
  const BMM_Color_64 frame = {0, 65535, 32768, 0};
  // 4096 is a multiple of 8, so exactly seven pixels are left over for the narrower paths.
  const int width = 4096 + 4 + 3;
  SetColors(frame, frame);
  MakeSource(width, 1, kImage);
  MemoryBitmap mask;
  ASSERT_TRUE(mask.Allocate(width, 1));
  // The seed is fixed, so every run tests the same pixels and a failure can be repeated.
  unsigned seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short periods, so the value is taken from bit
    // 12 upwards.
    return (WORD)(seed >> 12);
  };
  // The weights include both sides of the limit between blending and keeping, 65529 and 65530.
  const WORD edgeWeights[] = {0, 1, 2, 32767, 32768, 65528, 65529, 65530, 65535};
  const WORD edgeValues[] = {0, 1, 32767, 32768, 32769, 65534, 65535};
  // The first 63 pixels pair each of the 9 weights with each of the 7 values: pixel 10 has weight
  // 10 % 9 = 1 and value index 10 / 9 = 1. The rest are pseudo-random.
  for (int x = 0; x < width; x++) {
    WORD m = x < 63 ? edgeWeights[x % 9] : next();
    WORD v = x < 63 ? edgeValues[x / 9] : next();
    *mask.Pixel(x, 0) = Grey(m);
    *source.Pixel(x, 0) = {v, (WORD)(x < 63 ? v : next()), (WORD)(x < 63 ? v : next()), next()};
  }
  // The filter fills the source in place, so the expected values need a copy of the pixels as they
  // were.
  MemoryBitmap before;
  ASSERT_TRUE(before.Allocate(width, 1));
  for (int x = 0; x < width; x++) *before.Pixel(x, 0) = *source.Pixel(x, 0);
  run.SetMask(&mask);
  EXPECT_TRUE(RenderFrame(0, 1));
  // The product can reach 65535 * 65535, which does not fit an int, hence long long. The division
  // truncates toward zero for falling blends too, and the alpha is left out because it is not
  // blended.
  auto lerp = [](int a, int b, int l) { return (WORD)(a + (long long)(b - a) * l / 65535); };
  int wrong = 0;
  // Stops after ten wrong pixels, since a broken blend would otherwise report thousands.
  for (int x = 0; x < width && wrong < 10; x++) {
    const BMM_Color_64 in = *before.Pixel(x, 0);
    const int m = mask.Pixel(x, 0)->r;
    BMM_Color_64 expected = in;
    if (m < 65530)
      expected = {lerp(frame.r, in.r, m), lerp(frame.g, in.g, m), lerp(frame.b, in.b, m), in.a};
    if (*source.Pixel(x, 0) == expected) continue;
    wrong++;
    ADD_FAILURE() << "pixel " << x << " " << in << " mask " << m << ": " << *source.Pixel(x, 0)
                  << ", not " << expected;
  }
}
