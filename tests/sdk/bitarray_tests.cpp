/*
 * Exercises BitArray through single-bit writes, whole-array fills, resizing, copying and
 * out-of-range indices. Each test builds its own arrays, so no contents pass between tests. The
 * last one creates a HostCallRecorder before the calls whose reports it counts.
 */
#include <gtest/gtest.h>

#include "hostsdk/bitarray.h"
#include "record/recorder.h"

TEST(BitArray, SetClearAndCount) {
  BitArray bits(70);
  EXPECT_EQ(bits.GetSize(), 70);
  EXPECT_EQ(bits.NumberSet(), 0);
  bits.Set(0);
  bits.Set(33);
  bits.Set(69);
  // Bit 33 is already set, so this must not count twice: bits 0, 33 and 69 make 3.
  bits.Set(33, 1);
  EXPECT_EQ(bits.NumberSet(), 3);
  EXPECT_EQ(bits[33], 1);
  EXPECT_EQ(bits[34], 0);
  bits.Clear(33);
  bits.Set(0, 0);
  EXPECT_EQ(bits.NumberSet(), 1);
  bits.SetAll();
  EXPECT_EQ(bits.NumberSet(), 70);
  bits.ClearAll();
  EXPECT_TRUE(bits.IsEmpty());
}

TEST(BitArray, ResizeKeepsOnlyWhatIsAsked) {
  BitArray bits(5);
  bits.SetAll();
  ASSERT_TRUE(bits.SetSize(40, 1));
  EXPECT_EQ(bits.NumberSet(), 5) << "bits added by growing start clear";
  ASSERT_TRUE(bits.SetSize(3, 1));
  EXPECT_EQ(bits.NumberSet(), 3);
  ASSERT_TRUE(bits.SetSize(64, 1));
  EXPECT_EQ(bits.NumberSet(), 3) << "bits dropped by shrinking do not come back";
  // Without the second argument nothing is kept, even though the size stays at 64.
  ASSERT_TRUE(bits.SetSize(64));
  EXPECT_EQ(bits.NumberSet(), 0);
  ASSERT_TRUE(bits.SetSize(-4));
  EXPECT_EQ(bits.GetSize(), 0);
}

TEST(BitArray, AssignmentTakesSizeAndBits) {
  BitArray source(4096);
  source.Set(4095);
  source.Set(7);
  BitArray copy(3);
  copy = source;
  EXPECT_EQ(copy.GetSize(), 4096);
  EXPECT_TRUE(copy == source);
  BitArray constructed(source);
  EXPECT_EQ(constructed[4095], 1);
  EXPECT_EQ(constructed.NumberSet(), 2);
}

TEST(BitArray, IndicesOutsideTheSizeAreIgnoredAndReported) {
  HostCallRecorder recorder;
  BitArray bits(8);
  bits.Set(8);
  bits.Set(-1);
  bits.Clear(100);
  // This read is the fourth report, after two Set calls and one Clear.
  EXPECT_EQ(bits[8], 0);
  EXPECT_EQ(bits.NumberSet(), 0);
  EXPECT_EQ(recorder.Count("assert1"), 4);
}
