// The splitter's page and its command: animate mode, the progress run over the selection, the
// cancel question, "Keep original objects" and which sources are deleted.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dravick_fixture.h"
#include "drive/ui_input.h"
#include "mesh_builders.h"
#include "scene/scene_objects.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {
// Two triangles of IDs 0 and 1.
Mesh TwoIdMesh() { return MakeMesh(4, {{0, 1, 2, 0}, {1, 2, 3, 1}}); }
}  // namespace

class DravickPanelTest : public DravickTest {
 protected:
  // Adding a mesh node also selects it, so N1 to Ncount become the selection, in that order.
  void SelectMeshes(int count) {
    for (int i = 1; i <= count; i++) AddMeshNode("N" + std::to_string(i), TwoIdMesh());
  }
  // Cuts each argument text at its first space, which leaves for example "percent=25". Without a
  // space, find gives npos and substr keeps the whole text.
  std::vector<std::string> Percents() const {
    std::vector<std::string> percents;
    for (const HostCall& call : host.recorder.Calls())
      if (call.name == "ProgressUpdate")
        percents.push_back(call.arguments.substr(0, call.arguments.find(' ')));
    return percents;
  }
};

TEST_F(DravickPanelTest, WithNothingSelectedTheBarRunsEmptyAndTheViewsAreRedrawn) {
  // Animate is on here, so the suspend and resume calls must carry 1 and the mode must be on again
  // at the end. Split clears the record first, so this call is not listed.
  host.ip.AnimateOn();
  EXPECT_TRUE(Split().empty());
  EXPECT_THAT(host.recorder.Lines(),
              ElementsAre("SuspendAnimate(animate=1)", "AnimateOff()",
                          "ProgressStart(title=Test showBar=1)", "ProgressEnd()",
                          "ResumeAnimate(animate=1)", "ForceCompleteRedraw(doDisabled=1)"));
  EXPECT_TRUE(host.ip.IsAnimateOn());
}

TEST_F(DravickPanelTest, FourNodesAreSplitWithAnimateOffAndOnlyThePiecesRemain) {
  SelectMeshes(4);
  std::vector<HostNode*> made = Split();
  // Each value is the share of nodes already done, 0 to 3 out of 4, so 100 is not reported.
  EXPECT_THAT(Percents(), ElementsAre("percent=0", "percent=25", "percent=50", "percent=75"));
  EXPECT_THAT(SceneNames(), ElementsAre("N1_ID_1", "N1_ID_2", "N2_ID_1", "N2_ID_2", "N3_ID_1",
                                        "N3_ID_2", "N4_ID_1", "N4_ID_2"));
  EXPECT_THAT(SelectionNames(), IsEmpty());
  // Deletion belongs to the progress run: the four Delete calls come before ProgressEnd, and the
  // redraw waits until animate mode is restored.
  std::vector<std::string> outline =
      host.recorder.Lines({"SuspendAnimate", "AnimateOff", "ProgressStart", "Delete", "ProgressEnd",
                           "ResumeAnimate", "ForceCompleteRedraw"});
  EXPECT_THAT(
      outline,
      ElementsAre(
          "SuspendAnimate(animate=0)", "AnimateOff()", "ProgressStart(title=Test showBar=1)",
          "Delete(node=N1 t=0 keepChildPosition=1)", "Delete(node=N2 t=0 keepChildPosition=1)",
          "Delete(node=N3 t=0 keepChildPosition=1)", "Delete(node=N4 t=0 keepChildPosition=1)",
          "ProgressEnd()", "ResumeAnimate(animate=0)", "ForceCompleteRedraw(doDisabled=1)"));
  EXPECT_EQ(host.recorder.Count("MessageBox"), 0);
}

TEST_F(DravickPanelTest, CancelConfirmedWithYesKeepsEverySourceAndThePiecesMadeSoFar) {
  SelectMeshes(4);
  // The cancel comes with the second update, the one at 25 percent. N2 is still split before the
  // question is asked, while N3 and N4 are not touched.
  host.ip.ArmCancelAfterUpdate(2);
  dialogs.Press(IDYES);
  Split();
  EXPECT_THAT(Calls({"MessageBox"}), ElementsAre(kReallyCancelQuestion));
  EXPECT_THAT(SceneNames(),
              ElementsAre("N1", "N2", "N3", "N4", "N1_ID_1", "N1_ID_2", "N2_ID_1", "N2_ID_2"));
  // N1 was split before the question came, so it survives only because sources are not deleted as
  // soon as they are split.
  EXPECT_THAT(SelectionNames(), ElementsAre("N1", "N2", "N3", "N4"));
  EXPECT_EQ(host.recorder.Count("Delete"), 0);
  EXPECT_EQ(host.recorder.Count("ForceCompleteRedraw"), 1);
}

TEST_F(DravickPanelTest, CancelAnsweredNoClearsTheRequestAndSplitsTheRest) {
  SelectMeshes(4);
  host.ip.ArmCancelAfterUpdate(2);
  dialogs.Press(IDNO);
  Split();
  // One question is expected, not one per remaining node: SetCancel(0) withdraws the request
  // before N3 is reached.
  EXPECT_THAT(Calls({"MessageBox", "SetCancel"}),
              ElementsAre(kReallyCancelQuestion, "SetCancel(0)"));
  EXPECT_EQ(host.recorder.Count("EvalWorldState"), 4);
  // Four sources with two pieces each, the sources themselves being gone.
  EXPECT_EQ(SceneNames().size(), 8u);
  EXPECT_EQ(host.recorder.Count("Delete"), 4);
}

// Four of the five nodes give no piece, each for a different reason: Light is no mesh, Empty has
// no faces, Bad names a vertex it lacks, and High has only an ID beyond the set.
TEST_F(DravickPanelTest, UncheckedOnlyTheSplitSourcesAreDeleted) {
  HostNode* light = host.scene.AddNode(new LightObject, "Light");
  host.scene.Select(light);
  AddMeshNode("Box", TwoIdMesh());
  AddMeshNode("Empty", MakeMesh(3, {}));
  // Corner 3 is out of range, since three vertices are numbered 0 to 2.
  AddMeshNode("Bad", MakeMesh(3, {{0, 1, 3, 0}}));
  AddMeshNode("High", MakeMesh(3, {{0, 1, 2, 5000}}));
  Split();
  EXPECT_THAT(SceneNames(), ElementsAre("Light", "Empty", "Bad", "High", "Box_ID_1", "Box_ID_2"));
  EXPECT_THAT(SelectionNames(), ElementsAre("Light", "Empty", "Bad", "High"))
      << "what gave no piece stays selected";
  EXPECT_THAT(Calls({"Delete"}), ElementsAre("Delete(node=Box t=0 keepChildPosition=1)"));
}

TEST_F(DravickPanelTest, CheckedEverySourceStaysSelected) {
  ClickControl(page, IDC_KEEP_ORIGINALS);
  EXPECT_EQ(IsDlgButtonChecked(page, IDC_KEEP_ORIGINALS), BST_CHECKED);
  SelectMeshes(2);
  host.scene.Select(host.scene.AddNode(new LightObject, "Light"));
  Split();
  EXPECT_THAT(SelectionNames(), ElementsAre("N1", "N2", "Light"));
  // Two sources, the light and four pieces.
  EXPECT_EQ(SceneNames().size(), 7u);
  EXPECT_EQ(host.recorder.Count("Delete"), 0);

  ClickControl(page, IDC_KEEP_ORIGINALS);  // unchecked again: the next press deletes
  // N1, N2 and the light are still selected, so the same sources are split a second time.
  Split();
  EXPECT_THAT(SelectionNames(), ElementsAre("Light"));
  // Split cleared the record, so this counts the second press alone.
  EXPECT_EQ(host.recorder.Count("Delete"), 2);
}

TEST_F(DravickPanelTest, TheBoxOpensUncheckedWhateverItWasBefore) {
  ClickControl(page, IDC_KEEP_ORIGINALS);
  host.CloseUtility();
  OpenPanel();
  EXPECT_EQ(IsDlgButtonChecked(page, IDC_KEEP_ORIGINALS), BST_UNCHECKED);
  SelectMeshes(1);
  Split();
  EXPECT_EQ(host.recorder.Count("Delete"), 1) << "the option was cleared with the box";
}

TEST_F(DravickPanelTest, ACancelConfirmedAfterTheLastNodeDeletesNothing) {
  SelectMeshes(2);
  // With two nodes the second update belongs to the last one. Both are split by then, and the
  // answer decides only whether the sources are deleted.
  host.ip.ArmCancelAfterUpdate(2);
  dialogs.Press(IDYES);
  Split();
  EXPECT_THAT(Calls({"MessageBox"}), ElementsAre(kReallyCancelQuestion));
  EXPECT_EQ(host.recorder.Count("Delete"), 0) << "the user stopped the command";
  EXPECT_THAT(SelectionNames(), ElementsAre("N1", "N2"));
}

TEST_F(DravickPanelTest, SourcesAreDeletedAtTheScenesTime) {
  // A time other than 0, since the other tests run at 0 and could not tell the scene's time from a
  // fixed zero.
  host.scene.time = 320;
  SelectMeshes(1);
  Split();
  EXPECT_THAT(Calls({"EvalWorldState", "Delete"}),
              ElementsAre("EvalWorldState(node=N1 t=320 evalHidden=1)",
                          "Delete(node=N1 t=320 keepChildPosition=1)"));
}
