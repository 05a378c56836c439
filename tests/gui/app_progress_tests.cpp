// dravick's "Split Objects" run from the application's Utilities tab: its progress bar in the
// status bar, Escape as the cancel request and the "Really Cancel" question, and its debug
// lines in the MAXScript Listener as they come.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "app_fixture.h"
#include "dravick/resource.h"
#include "drive/ui_input.h"
#include "mesh_builders.h"
#include "windows/host_resources.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {
Mesh TwoIdMesh() { return MakeMesh(4, {{0, 1, 2, 0}, {2, 1, 3, 1}}); }

std::string ListenerText(HWND listener) {
  HWND edit = GetDlgItem(listener, IDC_HOST_LISTENER_TEXT);
  int length = GetWindowTextLengthA(edit);
  std::string text(length + 1, '\0');
  GetWindowTextA(edit, &text[0], length + 1);
  text.resize(length);
  return text;
}

class AppSplitTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    for (const char* name : {"N1", "N2", "N3"}) AddMeshNode(name, TwoIdMesh());
    ClickTab(2);
    ASSERT_TRUE(ClickChooserButton("Vornak Dravick"));
    page = host.UtilityPage();
    ASSERT_NE(page, nullptr);
  }
  void Split() { ClickControl(page, IDC_SPLIT_OBJECTS); }
  // Escape pressed in the Top viewport, where the keyboard is, right after update `k`.
  void PressEscapeAfterUpdate(int k) {
    host.ip.OnProgressUpdate([this, k](int update) {
      barShown = barShown ||
                 (app->Status().ProgressShown() && IsWindowVisible(app->Status().ProgressBar()));
      if (update == k) PostMessageA(TopViewport(), WM_KEYDOWN, VK_ESCAPE, 1);
    });
  }

  HWND page = nullptr;
  bool barShown = false;
};
}  // namespace

TEST_F(AppSplitTest, EscapeWhileTheBarRunsAsksReallyCancelAndYesKeepsTheSources) {
  PressEscapeAfterUpdate(2);
  dialogs.Press(IDYES);
  Split();
  EXPECT_THAT(Calls({"MessageBox"}), ElementsAre(kReallyCancelQuestion));
  EXPECT_THAT(NodeNames(),
              ElementsAre("N1", "N2", "N3", "N1_ID_1", "N1_ID_2", "N2_ID_1", "N2_ID_2"));
  EXPECT_TRUE(barShown);
  EXPECT_FALSE(app->Status().ProgressShown());
  EXPECT_FALSE(IsWindowVisible(app->Status().ProgressBar()));
}

TEST_F(AppSplitTest, NoToTheQuestionGoesOnWithEveryNode) {
  PressEscapeAfterUpdate(1);
  dialogs.Press(IDNO);
  Split();
  EXPECT_THAT(Calls({"MessageBox", "SetCancel"}),
              ElementsAre(kReallyCancelQuestion, "SetCancel(0)"));
  EXPECT_THAT(NodeNames(),
              ElementsAre("N1_ID_1", "N1_ID_2", "N2_ID_1", "N2_ID_2", "N3_ID_1", "N3_ID_2"));
}

TEST_F(AppSplitTest, AnEscapePressedBeforeTheCommandCancelsNothing) {
  PostMessageA(TopViewport(), WM_KEYDOWN, VK_ESCAPE, 1);
  PressEscapeAfterUpdate(0);  // only watches the bar
  Split();
  EXPECT_EQ(host.recorder.Count("MessageBox"), 0);
  EXPECT_EQ(NodeNames().size(), 6u);
  EXPECT_TRUE(barShown);
  EXPECT_EQ(app->Status().ProgressValue(), 66) << "the last update, 100 * 2 / 3";
}

// The Listener shows the lines written before it opened, and each new line as it comes: while
// the split of the next node is still to run.
TEST_F(AppSplitTest, TheListenerShowsTheDebugLinesAsTheyCome) {
  Split();
  Menu(kCommandScriptListener);
  HWND listener = host.scriptWindows.Listener();
  ASSERT_NE(listener, nullptr);
  std::string first = ListenerText(listener);
  EXPECT_THAT(first, HasSubstr("Welcome to MAXScript.\r\n"));
  EXPECT_THAT(first, HasSubstr("Num faces: 2\r\n"));

  host.scene.ClearSelection();  // the pieces of the first split
  for (const char* name : {"M1", "M2"}) AddMeshNode(name, MakeMesh(3, {{0, 1, 2, 0}}));
  std::vector<std::string> duringRun;
  host.ip.OnProgressUpdate([&](int) { duringRun.push_back(ListenerText(listener)); });
  Split();
  ASSERT_EQ(duringRun.size(), 2u);
  EXPECT_THAT(duringRun[0].substr(first.size()), HasSubstr("Num faces: 1\r\n"))
      << "the first node's lines are there before the second is split";
  EXPECT_EQ(ListenerText(listener).substr(0, first.size()), first);
  EXPECT_EQ(app->Log().Text().substr(app->Log().Text().size() - 1), "\n");
}

// The split's answer: the pieces counted in the status line, told apart by their wire colours
// and selected; the step is undone by the button's name.
TEST_F(AppSplitTest, ThePiecesAreCountedColouredApartAndSelected) {
  Split();
  EXPECT_EQ(app->Status().Prompt(), "dravick: 6 pieces from N1, N2 and N3");
  EXPECT_EQ(SelectedNames().size(), 6u);
  std::set<std::tuple<float, float, float>> colors;
  for (HostNode* piece : host.scene.Selection()) {
    Point3 color = piece->WireColor();
    colors.insert(std::make_tuple(color.x, color.y, color.z));
  }
  EXPECT_EQ(colors.size(), 6u);
  char undo[128] = "";
  GetMenuStringA(GetMenu(app->MainWindow()), kCommandEditUndo, undo, sizeof(undo), MF_BYCOMMAND);
  EXPECT_STREQ(undo, "&Undo Split Objects\tCtrl+Z");
  Menu(kCommandEditUndo);
  EXPECT_EQ(app->Status().Prompt(), "Undo Split Objects");
  EXPECT_THAT(NodeNames(), ElementsAre("N1", "N2", "N3"));
  EXPECT_EQ(SelectedNames().size(), 3u);
}

TEST_F(AppTest, TheProgressBarGivesBackAPromptOfAnyLength) {
  const std::string prompt = "cannot read C:\\" + std::string(600, 'x') + ".obj";
  app->Status().SetPrompt(prompt);
  app->Status().ShowProgress("Test");
  app->Status().HideProgress();
  EXPECT_EQ(app->Status().Prompt(), prompt);
}
