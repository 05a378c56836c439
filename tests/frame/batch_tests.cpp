// The batch over the selection under the progress bar, as corvane's "Select" runs it, with the
// "Really Cancel" question answered in every way.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "corvane/resource.h"
#include "drive/ui_input.h"
#include "host_test.h"
#include "mesh_builders.h"
#include "scene/scene_objects.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Each test clicks the button on corvane's page and then reads from the host's recorder what the
// batch did.
class BatchTest : public HostTest {
 protected:
  void SetUp() override {
    LoadBuildPlugins();
    page = OpenPage("corvane");
    ASSERT_NE(page, nullptr);
  }
  // Nodes are named from N1 again at each call, so a test that calls this in a loop clears the
  // selection first to keep the nodes of the last round out of the batch. The recorder is cleared
  // last, so calls made while building the nodes are not taken for the batch's own.
  void SelectNodes(int count) {
    for (int i = 1; i <= count; i++)
      AddMeshNode("N" + std::to_string(i), MakeMesh(3, {{0, 1, 2, 0}}));
    host.recorder.Clear();
  }
  // The nodes the per-node operation was called for, in order.
  std::vector<std::string> NodesProcessed() {
    std::vector<std::string> names;
    for (const HostCall& call : host.recorder.Calls())
      if (call.name == "EvalWorldState") names.push_back(call.arguments.substr(5, 2));
    // The arguments look like "node=N1 t=0 evalHidden=1": this skips the five characters of
    // "node=" and takes two, so node names here must be exactly two characters long.
    return names;
  }
  std::vector<std::string> Percents() {
    std::vector<std::string> percents;
    for (const HostCall& call : host.recorder.Calls())
      if (call.name == "ProgressUpdate") percents.push_back(call.arguments);
    return percents;
  }

  HWND page = nullptr;
};

// The percentage is the number of nodes finished before this one, times 100, over the count,
// rounded down: the third of three nodes reports 2 * 100 / 3 = 66. The bar therefore does not
// reach 100 here, and an empty selection still starts and ends the progress without any update.
TEST_F(BatchTest, ProgressCountsTheNodesFinishedBeforeEach) {
  struct Row {
    int nodes;
    std::vector<int> percents;
  };
  const Row rows[] = {{0, {}}, {1, {0}}, {3, {0, 33, 66}}, {4, {0, 25, 50, 75}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.nodes) + " nodes");
    host.scene.ClearSelection();
    SelectNodes(row.nodes);
    ClickControl(page, IDC_SELECT);
    std::vector<std::string> expected;
    for (int percent : row.percents)
      expected.push_back("percent=" + std::to_string(percent) + " showPercent=1 title=null");
    EXPECT_THAT(Percents(), ElementsAreArray(expected));
    EXPECT_EQ(NodesProcessed().size(), (size_t)row.nodes);
    EXPECT_THAT(Calls({"ProgressStart", "ProgressEnd"}),
                ElementsAre("ProgressStart(title=Test showBar=1)", "ProgressEnd()"));
    EXPECT_EQ(host.recorder.Count("MessageBox"), 0);
  }
}

// The cancel request appears after the second update, so N1 and N2 are done by the time of the
// question. Yes stops the loop without touching the request, and the progress must still be ended.
TEST_F(BatchTest, CancelConfirmedWithYesLeavesTheRemainingNodesUntouched) {
  SelectNodes(5);
  host.ip.ArmCancelAfterUpdate(2);
  dialogs.Press(IDYES);
  ClickControl(page, IDC_SELECT);
  EXPECT_THAT(NodesProcessed(), ElementsAre("N1", "N2"));
  EXPECT_THAT(Calls({"MessageBox"}), ElementsAre(kReallyCancelQuestion));
  EXPECT_EQ(host.recorder.Count("SetCancel"), 0);
  EXPECT_EQ(host.recorder.Count("ProgressEnd"), 1);
}

// No has to clear the request with SetCancel(0); if it stayed set, the question would come up
// again after N3, and the test expects it once.
TEST_F(BatchTest, CancelAnsweredNoClearsTheRequestAndGoesOn) {
  SelectNodes(5);
  host.ip.ArmCancelAfterUpdate(2);
  dialogs.Press(IDNO);
  ClickControl(page, IDC_SELECT);
  EXPECT_THAT(NodesProcessed(), ElementsAre("N1", "N2", "N3", "N4", "N5"));
  EXPECT_THAT(Calls({"MessageBox", "SetCancel"}),
              ElementsAre(kReallyCancelQuestion, "SetCancel(0)"));
  EXPECT_EQ(Percents().size(), 5u);
}

// A message box that fails to open answers neither yes nor no, so the batch goes on and leaves the
// request set. That is why the question returns after N3, where the waiting Yes stops the batch,
// and why no SetCancel is recorded.
TEST_F(BatchTest, AFailedQuestionIsAskedAgainAfterTheNextNode) {
  SelectNodes(5);
  host.ip.ArmCancelAfterUpdate(2);
  dialogs.FailNext();
  dialogs.Press(IDYES);
  ClickControl(page, IDC_SELECT);
  EXPECT_THAT(NodesProcessed(), ElementsAre("N1", "N2", "N3"));
  EXPECT_THAT(Calls({"DialogRefused", "MessageBox", "SetCancel"}),
              ElementsAre("DialogRefused()", kReallyCancelQuestion));
}

TEST_F(BatchTest, TheButtonRunsTheCommandWhateverItsNotificationCode) {
  SelectNodes(1);
  // The high word carries an arbitrary notification code; only the control id in the low word may
  // decide.
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_SELECT, 0x1234), 0);
  EXPECT_EQ(host.recorder.Count("ProgressStart"), 1);
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_LOWER_ID_EDIT, EN_CHANGE), 0);
  EXPECT_EQ(host.recorder.Count("ProgressStart"), 1) << "other commands do nothing";
}

// The loop's end follows the current selection, but the percentage keeps the count taken at the
// start. When N9 joins after the first update, the fourth node reports 3 * 100 / 3 = 100; when N3
// leaves, the loop ends after N2.
TEST_F(BatchTest, TheSelectionIsCountedAgainBeforeEveryNode) {
  struct Row {
    const char* change;
    int selectAfterUpdate;    // a node N9 is selected right after this update (0: none)
    int deselectAfterUpdate;  // the last selected node is deselected right after this update
    std::vector<std::string> processed;
    std::vector<std::string> percents;
  };
  const Row rows[] = {
      {"grows", 1, 0, {"N1", "N2", "N3", "N9"}, {"0", "33", "66", "100"}},
      {"shrinks", 0, 1, {"N1", "N2"}, {"0", "33"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.change);
    host.scene.ClearSelection();
    SelectNodes(3);
    // Added without being selected, so the batch meets it only if the callback selects it.
    HostNode* extra = host.scene.AddNode(NewEditableMesh(MakeMesh(3, {{0, 1, 2, 0}})), "N9");
    host.ip.OnProgressUpdate([&](int update) {
      if (update == row.selectAfterUpdate) host.scene.Select(extra);
      if (update == row.deselectAfterUpdate) host.scene.Deselect(host.scene.Selection().back());
    });
    ClickControl(page, IDC_SELECT);
    // The callback holds references to this round's row and node, so it must be gone before they
    // are.
    host.ip.OnProgressUpdate(nullptr);
    EXPECT_THAT(NodesProcessed(), ElementsAreArray(row.processed));
    std::vector<std::string> expected;
    for (const std::string& percent : row.percents)
      expected.push_back("percent=" + percent + " showPercent=1 title=null");
    EXPECT_THAT(Percents(), ElementsAreArray(expected)) << "percent over the count at the start";
  }
}

// The update follows the evaluation but still leaves out the node just done: after N2 it says 50,
// not 100.
TEST_F(BatchTest, EachNodesProgressIsReportedAfterItsWork) {
  SelectNodes(2);
  ClickControl(page, IDC_SELECT);
  EXPECT_THAT(Calls({"EvalWorldState", "ProgressUpdate"}),
              ElementsAre("EvalWorldState(node=N1 t=0 evalHidden=1)",
                          "ProgressUpdate(percent=0 showPercent=1 title=null)",
                          "EvalWorldState(node=N2 t=0 evalHidden=1)",
                          "ProgressUpdate(percent=50 showPercent=1 title=null)"));
}

// The request is looked at after each update, even when no node is left, so answering No clears it
// here as well and it does not outlast the batch.
TEST_F(BatchTest, ACancelAfterTheLastNodeIsStillAsked) {
  SelectNodes(3);
  host.ip.ArmCancelAfterUpdate(3);
  dialogs.Press(IDNO);
  ClickControl(page, IDC_SELECT);
  EXPECT_THAT(Calls({"ProgressUpdate", "MessageBox", "SetCancel"}),
              ElementsAre("ProgressUpdate(percent=0 showPercent=1 title=null)",
                          "ProgressUpdate(percent=33 showPercent=1 title=null)",
                          "ProgressUpdate(percent=66 showPercent=1 title=null)",
                          kReallyCancelQuestion, "SetCancel(0)"));
}

TEST_F(BatchTest, NodesAreEvaluatedAtTheScenesTime) {
  // A time other than 0, so that a batch which always evaluated at the start of the animation
  // would fail.
  host.scene.time = 4800;
  SelectNodes(1);
  ClickControl(page, IDC_SELECT);
  EXPECT_THAT(Calls({"EvalWorldState"}),
              ElementsAre("EvalWorldState(node=N1 t=4800 evalHidden=1)"));
}
