// corvane's rollup page: the two spinners and the ID range they hold.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "corvane_fixture.h"
#include "drive/ui_input.h"
#include "mesh_builders.h"

using ::testing::ElementsAre;

TEST_F(CorvaneTest, PageOpensWithTheSpinnersSetUpAndTheDefaultRange) {
  OpenPanel();
  const std::string lower = "id=" + std::to_string(IDC_LOWER_ID_SPINNER);
  const std::string upper = "id=" + std::to_string(IDC_UPPER_ID_SPINNER);
  const std::string lowerEdit = "edit=" + std::to_string(IDC_LOWER_ID_EDIT);
  const std::string upperEdit = "edit=" + std::to_string(IDC_UPPER_ID_EDIT);
  EXPECT_THAT(Calls({"GetISpinner", "Spinner.SetLimits", "Spinner.SetScale", "Spinner.SetValue",
                     "Spinner.LinkToEdit", "ReleaseISpinner"}),
              ElementsAre("GetISpinner(" + lower + ")",
                          "Spinner.SetLimits(" + lower + " min=1 max=4096 limitCurrent=0)",
                          "Spinner.SetScale(" + lower + " scale=1)",
                          "Spinner.SetValue(" + lower + " value=1 notify=0)",
                          "Spinner.LinkToEdit(" + lower + " " + lowerEdit + " type=3)",
                          "ReleaseISpinner(" + lower + ")",  //
                          "GetISpinner(" + upper + ")",
                          "Spinner.SetLimits(" + upper + " min=1 max=4096 limitCurrent=0)",
                          "Spinner.SetScale(" + upper + " scale=1)",
                          "Spinner.SetValue(" + upper + " value=100 notify=0)",
                          "Spinner.LinkToEdit(" + upper + " " + upperEdit + " type=3)",
                          "ReleaseISpinner(" + upper + ")"));
  EXPECT_EQ(ControlText(page, IDC_LOWER_ID_EDIT), "1");
  EXPECT_EQ(ControlText(page, IDC_UPPER_ID_EDIT), "100");
  EXPECT_EQ(ControlText(page, IDC_VERSION_LABEL), "V 0.3 - 03.08.1999");
}

TEST_F(CorvaneTest, ReopenedPageShowsTheRangeItHeld) {
  OpenPanel();
  SetRange(3, 7);
  host.CloseUtility();
  OpenPanel();
  EXPECT_EQ(ControlText(page, IDC_LOWER_ID_EDIT), "3");
  EXPECT_EQ(ControlText(page, IDC_UPPER_ID_EDIT), "7");
}

// The members keep the ordered pair while the spinners go on showing what the user set. Seen
// through the selection: with shown 50 and 10 the range is IDs 9 to 49.
//
//   faces around vertex 1:  f0 = (0, 1, 2) ID 9,  f1 = (2, 1, 3) ID 10,  f2 = (1, 4, 3) ID 8
TEST_F(CorvaneTest, ReversedSpinnersGiveTheOrderedRange) {
  HostNode* node = AddMeshNode("mesh", MakeMesh(5, {{0, 1, 2, 9}, {2, 1, 3, 10}, {1, 4, 3, 8}}));
  OpenPanel();
  TypeIntoEdit(page, IDC_UPPER_ID_EDIT, "10");
  TypeIntoEdit(page, IDC_LOWER_ID_EDIT, "50");
  EXPECT_EQ(ControlText(page, IDC_LOWER_ID_EDIT), "50");
  EXPECT_EQ(ControlText(page, IDC_UPPER_ID_EDIT), "10");
  PressSelect();
  EXPECT_THAT(SetBits(MeshOf(node).vertSel), ElementsAre(1, 2));
  EXPECT_THAT(SetBits(MeshOf(node).faceSel), ElementsAre(1));  // ID 8 is below the range
}

// Every change reads both spinners: after a swap, a change of the upper spinner alone leaves
// the range between what the two spinners show.
TEST_F(CorvaneTest, EveryChangeReadsBothSpinnersAndReleasesThem) {
  OpenPanel();
  TypeIntoEdit(page, IDC_UPPER_ID_EDIT, "10");
  TypeIntoEdit(page, IDC_LOWER_ID_EDIT, "50");  // swapped: IDs 9 to 49
  TypeIntoEdit(page, IDC_UPPER_ID_EDIT, "60");  // IDs 49 to 59
  host.CloseUtility();
  EXPECT_EQ(host.recorder.Count("GetISpinner"), host.recorder.Count("ReleaseISpinner"))
      << "every spinner interface is released after use";
  EXPECT_GT(host.recorder.Count("GetISpinner"), 2) << "the changes read the spinners";
  OpenPanel();
  EXPECT_EQ(ControlText(page, IDC_LOWER_ID_EDIT), "50");
  EXPECT_EQ(ControlText(page, IDC_UPPER_ID_EDIT), "60");
}
