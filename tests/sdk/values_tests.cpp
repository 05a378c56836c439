/*
 * Covers the value types CStr, Tab, Matrix3, Box3 and Interval, the raw table calls beneath typed
 * tables, and the behaviour of TriObject and ImageFilter::Lerp. Most tests use only local values
 * and compare with results worked out by hand. The TriObject test instead measures the live count
 * against its starting value, so objects left by other code do not disturb it.
 */
#include <gtest/gtest.h>

#include "hostsdk/cstr.h"
#include "hostsdk/geometry.h"
#include "hostsdk/image_filter.h"
#include "hostsdk/interval.h"
#include "hostsdk/object.h"
#include "hostsdk/standin.h"
#include "hostsdk/table.h"
#include "record/recorder.h"

TEST(CStr, OwnsItsTextAndNeverHoldsNull) {
  CStr empty;
  EXPECT_STREQ(empty.data(), "");
  CStr fromNull(nullptr);
  EXPECT_EQ(fromNull.Length(), 0);
  CStr name("Box01");
  name += "_ID_";
  CStr number;
  number.printf("%d", 12);
  name += number;
  EXPECT_STREQ(name, "Box01_ID_12");
  CStr copy = name;
  name = "other";
  EXPECT_TRUE(copy == "Box01_ID_12");
  // Self-assignment must not lose the text; "Box01_ID_12" has 11 characters.
  copy = copy;
  EXPECT_EQ(copy.Length(), 11);
}

TEST(Table, SetCountKeepsElementsAndZeroesNewOnes) {
  TableBlock* table = nullptr;
  ASSERT_TRUE(TBSetCount(&table, 3, 4));
  // The elements lie directly behind the header, so table + 1 is the address of the first one.
  int* values = reinterpret_cast<int*>(table + 1);
  values[0] = -1;
  values[2] = 7;
  ASSERT_TRUE(TBSetCount(&table, 5, 4));
  // Growing may move the block, so the element pointer has to be taken again from table.
  values = reinterpret_cast<int*>(table + 1);
  EXPECT_EQ(values[0], -1);
  EXPECT_EQ(values[2], 7);
  EXPECT_EQ(values[4], 0);
  EXPECT_FALSE(TBSetCount(&table, -1, 4));
  EXPECT_FALSE(TBSetCount(&table, 0x7FFFFFFF, 4)) << "more than the address space";
  EXPECT_EQ(table->count, 5);
  zfree(reinterpret_cast<void**>(&table));
  EXPECT_EQ(table, nullptr);
  zfree(nullptr);
}

TEST(Table, TypedTableFreesItself) {
  Tab<int> map;
  ASSERT_TRUE(map.SetCount(4));
  map[3] = 11;
  EXPECT_EQ(map.Count(), 4);
  EXPECT_EQ(*map.Addr(3), 11);
}

TEST(Geometry, TransformsAndInverse) {
  Matrix3 tm;
  tm.SetRow(0, Point3(0.0f, 2.0f, 0.0f));
  tm.SetRow(1, Point3(-2.0f, 0.0f, 0.0f));
  tm.SetRow(2, Point3(0.0f, 0.0f, 2.0f));
  tm.SetTrans(Point3(10.0f, 20.0f, 30.0f));
  Point3 p(1.0f, 1.0f, 1.0f);
  // Points are row vectors, so the result is the sum of the three rows, (-2, 2, 2), plus the
  // translation (10, 20, 30).
  Point3 moved = p * tm;
  EXPECT_EQ(moved, Point3(8.0f, 22.0f, 32.0f));
  Point3 back = moved * Inverse(tm);
  EXPECT_NEAR(back.x, 1.0f, 1e-5);
  EXPECT_NEAR(back.y, 1.0f, 1e-5);
  EXPECT_NEAR(back.z, 1.0f, 1e-5);
  EXPECT_TRUE(Inverse(Matrix3(0)) == Matrix3()) << "a singular matrix inverts to the identity";
}

TEST(Geometry, BoxesGrowAndEnlarge) {
  Box3 box;
  EXPECT_TRUE(box.IsEmpty());
  box.EnlargeBy(5.0f);
  EXPECT_TRUE(box.IsEmpty()) << "an empty box stays empty";
  box += Point3(1.0f, -1.0f, 0.0f);
  box += Point3(-1.0f, 2.0f, 0.5f);
  // The two points span (-1, -1, 0) to (1, 2, 0.5), and each side now moves out by 1.
  box.EnlargeBy(1.0f);
  EXPECT_EQ(box.Min(), Point3(-2.0f, -2.0f, -1.0f));
  EXPECT_EQ(box.Max(), Point3(2.0f, 3.0f, 1.5f));
}

TEST(Interval, ForeverSpansAllTime) {
  Interval forever = FOREVER;
  // The literal is unsigned; the cast turns it into the lowest TimeValue, -2147483648.
  EXPECT_EQ(forever.Start(), (TimeValue)0x80000000);
  EXPECT_EQ(forever.End(), 0x7FFFFFFF);
}

TEST(TriObject, IsItsOwnTriangleMeshAndIsCounted) {
  int before = LiveTriObjectCount();
  TriObject* object = CreateNewTriObject();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(LiveTriObjectCount(), before + 1);
  EXPECT_TRUE(object->ClassID() == Class_ID(9, 0));
  EXPECT_EQ(object->CanConvertToType(triObjectClassID), 1);
  EXPECT_EQ(object->ConvertToType(0, triObjectClassID), object);
  EXPECT_EQ(object->Eval(0).obj, object);
  HostCallRecorder recorder;
  object->UpdateValidity(SELECT_CHAN_NUM, FOREVER);
  EXPECT_EQ(recorder.Lines(),
            std::vector<std::string>{
                "UpdateValidity(target=TriObject channel=4 interval=-2147483648..2147483647)"});
  // The object is gone after this call, so only the count may be examined.
  object->DeleteThis();
  EXPECT_EQ(LiveTriObjectCount(), before);
}

namespace {
// ImageFilter is abstract, so these stubs exist only to make the inherited Lerp callable.
class LerpProbe : public ImageFilter {
 public:
  const char* Description() override { return ""; }
  const char* AuthorName() override { return ""; }
  const char* CopyrightMessage() override { return ""; }
  UINT Version() override { return 0; }
  DWORD Capability() override { return 0; }
  void ShowAbout(HWND) override {}
  BOOL Render(HWND) override { return FALSE; }
};
}  // namespace

TEST(ImageFilter, IntegerLerpIsExactAndTruncatesTowardZero) {
  LerpProbe filter;
  struct Row {
    int a, b, l, expected;
  };
  // The scaled difference is truncated, not the final sum: from 200 to 100 at 32767 it is -49.999,
  // cut to -49, which gives 151 where rounding down would give 150.
  const Row rows[] = {
      {0, 65535, 0, 0},          {0, 65535, 65535, 65535}, {100, 200, 32767, 149},
      {200, 100, 32767, 151},    {65535, 0, 1, 65534},     {0, 65535, 65534, 65534},
      {1000, 2000, 65529, 1999}, {-5, 5, 32768, 0},
  };
  for (const Row& row : rows)
    EXPECT_EQ(filter.Lerp(row.a, row.b, row.l), row.expected)
        << "Lerp(" << row.a << ", " << row.b << ", " << row.l << ")";
  // Channel values go through a 32-bit path: it must agree with the 64-bit formula everywhere.
  int disagreements = 0;
  // The steps 4369 and 257 divide 65535, so a and b reach both ends. The step 1021 does not, so l
  // stops at 65344 and the two checks after the loop cover l = 65535.
  for (int a = 0; a <= 65535; a += 4369)
    for (int b = 0; b <= 65535; b += 257)
      for (int l = 0; l <= 65535; l += 1021) {
        // Widened before multiplying, because 65535 * 65535 is 4294836225, more than a signed
        // 32-bit integer holds.
        long long exact = a + ((long long)b - a) * l / 65535;
        if (filter.Lerp(a, b, l) != exact) disagreements++;
      }
  EXPECT_EQ(disagreements, 0);
  EXPECT_EQ(filter.Lerp(0, 65535, 65535), 65535);
  EXPECT_EQ(filter.Lerp(65535, 0, 65535), 0);
}
