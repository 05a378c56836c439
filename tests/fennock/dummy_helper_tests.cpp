// The DummyHelper object: what it answers the host, its class defaults, its saved bytes and its
// copy, through the real fennock.dlo.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fennock/dummy_helper.h"
#include "fennock_fixture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;

namespace {
// A helper unlike a new one in every stored field.
const HelperFields kRedSphere = {0, 0, 12.5f, 7.5f, Point3(1.0f, 0.0f, 0.0f), 1};

class DummyHelperTest : public FennockTest {};
class DummyHelperCloneTest : public FennockTest {};

// The null remap of a copy that has no references to carry over.
class NoReferences : public RemapDir {
 public:
  RefTargetHandle FindMapping(RefTargetHandle) override { return nullptr; }
};
}  // namespace

TEST_F(DummyHelperTest, AnswersTheHostAboutItself) {
  Object* helper = NewHelper();
  CStr text;
  helper->GetClassName(text);
  EXPECT_STREQ(text.data(), "DummyHelper");
  helper->InitNodeName(text);
  EXPECT_STREQ(text.data(), "Dummy");
  EXPECT_TRUE(helper->ClassID() == Class_ID(0x3B6B1D39, 0x74C03244));
  EXPECT_EQ(helper->SuperClassID(), HELPER_CLASS_ID);
  EXPECT_EQ(helper->IsRenderable(), 0);
  EXPECT_EQ(helper->UsesWireColor(), FALSE);
  EXPECT_EQ(helper->DoOwnSelectHilite(), 1);
  for (TimeValue t : {TIME_NegInfinity, 0, 4800, TIME_PosInfinity}) {
    Point3 pt(7, 7, 7), norm(7, 7, 7);
    EXPECT_EQ(helper->NormalAlignVector(t, pt, norm), TRUE) << t;
    EXPECT_TRUE(pt == Point3(0, 0, 0)) << t;
    EXPECT_TRUE(norm == Point3(0, 0, -1)) << t;
    EXPECT_EQ(helper->Eval(t).obj, helper) << "its own evaluated result at " << t;
  }
  for (Class_ID type : {triObjectClassID, helper->ClassID(), Class_ID(0, 0)})
    EXPECT_EQ(helper->CanConvertToType(type), FALSE);
  PartID part = PART_GEOM;
  for (RefMessage message : {REFMSG_CHANGE, (RefMessage)0, (RefMessage)0xFFFF})
    EXPECT_EQ(helper->NotifyRefChanged(FOREVER, nullptr, part, message), REF_SUCCEED);
}

TEST_F(DummyHelperTest, AConversionIsReportedAsAFailedAssertionAndGivesNothing) {
  Object* helper = NewHelper();
  host.recorder.Clear();
  EXPECT_EQ(helper->ConvertToType(0, triObjectClassID), nullptr);
  std::vector<std::string> asserts = Calls({"assert1"});
  ASSERT_THAT(asserts, SizeIs(1));
  EXPECT_THAT(asserts[0], HasSubstr("dummy_helper.cpp:"));
}

TEST_F(DummyHelperTest, NewObjectsStartFromTheClassDefaultsWhetherOrNotLoading) {
  EXPECT_EQ(Fields(NewHelper(FALSE)), InitialFields());
  EXPECT_EQ(Hex(Saved(NewHelper(TRUE))), Hex(Saved(NewHelper(FALSE))));
  EXPECT_NE(NewHelper(), NewHelper()) << "a new object on every call";
}

// The chunk ids and layout stand here as literal bytes: this is the test that holds Save to the
// stored format.
TEST_F(DummyHelperTest, SaveWritesTheSixChunksInOrderByteForByte) {
  Object* helper = NewHelper();
  ASSERT_EQ(Load(helper, FieldChunks(kRedSphere)), IO_OK);
  EXPECT_EQ(Hex(Saved(helper)),
            "00010a00000000000000"  // showBoundingObject 0
            "01010a00000000000000"  // showAxisTripod 0
            "10010a00000000004841"  // edgeLength 12.5
            "11010a0000000000f040"  // axisLength 7.5
            "200112000000"
            "0000803f0000000000000000"  // objectColor 1, 0, 0
            "30010a00000001000000");    // objectType 1
}

TEST_F(DummyHelperCloneTest, TheCopyTakesEveryStoredField) {
  Object* source = NewHelper();
  ASSERT_EQ(Load(source, FieldChunks(kRedSphere)), IO_OK);
  DummyHelper* sourceHelper = static_cast<DummyHelper*>(source);
  sourceHelper->suspendSnap = 1;  // in the middle of its creation
  sourceHelper->extDispFlags = 0x20;
  NoReferences remap;
  RefTargetHandle copy = source->Clone(remap);
  ASSERT_NE(copy, nullptr);
  Object* copyObject = static_cast<Object*>(copy);
  made.emplace_back(copyObject);
  EXPECT_NE(copyObject, source);
  EXPECT_TRUE(copyObject->ClassID() == source->ClassID());
  EXPECT_EQ(Fields(copyObject), kRedSphere);
  EXPECT_EQ(static_cast<DummyHelper*>(copyObject)->suspendSnap, 0) << "as in a new object";
  EXPECT_EQ(static_cast<DummyHelper*>(copyObject)->extDispFlags, 0) << "as in a new object";
  EXPECT_EQ(Fields(source), kRedSphere) << "the source is unchanged";
}
