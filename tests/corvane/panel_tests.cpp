// corvane's rollup page: the two spinners and the ID range they hold.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "corvane_fixture.h"
#include "mesh_builders.h"
#include "ui_input.h"

using ::testing::ElementsAre;

TEST_F(CorvaneTest, PageOpensWithTheSpinnersSetUpAndTheDefaultRange) {
  OpenPanel();
  EXPECT_THAT(
      Calls({"GetISpinner", "Spinner.SetLimits", "Spinner.SetScale", "Spinner.SetValue",
             "Spinner.LinkToEdit", "ReleaseISpinner"}),
      ElementsAre(
          "GetISpinner(id=1496)", "Spinner.SetLimits(id=1496 min=1 max=4096 limitCurrent=0)",
          "Spinner.SetScale(id=1496 scale=1)", "Spinner.SetValue(id=1496 value=1 notify=0)",
          "Spinner.LinkToEdit(id=1496 edit=1490 type=3)",
          "ReleaseISpinner(id=1496)",  //
          "GetISpinner(id=1497)", "Spinner.SetLimits(id=1497 min=1 max=4096 limitCurrent=0)",
          "Spinner.SetScale(id=1497 scale=1)", "Spinner.SetValue(id=1497 value=100 notify=0)",
          "Spinner.LinkToEdit(id=1497 edit=1491 type=3)", "ReleaseISpinner(id=1497)"));
  EXPECT_EQ(ControlText(page, kLowerIdEdit), "1");
  EXPECT_EQ(ControlText(page, kUpperIdEdit), "100");
  EXPECT_EQ(ControlText(page, 1001), "V 0.3 - 03.08.1999");
}

TEST_F(CorvaneTest, ReopenedPageShowsTheRangeItHeld) {
  OpenPanel();
  SetRange(3, 7);
  host.CloseUtility();
  OpenPanel();
  EXPECT_EQ(ControlText(page, kLowerIdEdit), "3");
  EXPECT_EQ(ControlText(page, kUpperIdEdit), "7");
}

// The members keep the ordered pair while the spinners go on showing what the user set. Seen
// through the selection: with shown 50 and 10 the range is IDs 9 to 49.
//
//   faces around vertex 1:  f0 = (0, 1, 2) ID 9,  f1 = (2, 1, 3) ID 10,  f2 = (1, 4, 3) ID 8
TEST_F(CorvaneTest, ReversedSpinnersGiveTheOrderedRange) {
  HostNode* node = AddMeshNode("mesh", MakeMesh(5, {{0, 1, 2, 9}, {2, 1, 3, 10}, {1, 4, 3, 8}}));
  OpenPanel();
  TypeIntoEdit(page, kUpperIdEdit, "10");
  TypeIntoEdit(page, kLowerIdEdit, "50");
  EXPECT_EQ(ControlText(page, kLowerIdEdit), "50");
  EXPECT_EQ(ControlText(page, kUpperIdEdit), "10");
  PressSelect();
  EXPECT_THAT(SetBits(MeshOf(node).vertSel), ElementsAre(1, 2));
  EXPECT_THAT(SetBits(MeshOf(node).faceSel), ElementsAre(1));  // ID 8 is below the range
}

// Every change reads both spinners: after a swap, a change of the upper spinner alone leaves
// the range between what the two spinners show.
TEST_F(CorvaneTest, EveryChangeReadsBothSpinnersAndReleasesThem) {
  OpenPanel();
  TypeIntoEdit(page, kUpperIdEdit, "10");
  TypeIntoEdit(page, kLowerIdEdit, "50");  // swapped: IDs 9 to 49
  TypeIntoEdit(page, kUpperIdEdit, "60");  // IDs 49 to 59
  host.CloseUtility();
  EXPECT_EQ(host.recorder.Count("GetISpinner"), host.recorder.Count("ReleaseISpinner"))
      << "every spinner interface is released after use";
  EXPECT_GT(host.recorder.Count("GetISpinner"), 2) << "the changes read the spinners";
  OpenPanel();
  EXPECT_EQ(ControlText(page, kLowerIdEdit), "50");
  EXPECT_EQ(ControlText(page, kUpperIdEdit), "60");
}
