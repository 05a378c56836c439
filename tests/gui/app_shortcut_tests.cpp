// The application's shortcuts pressed as a user presses them, after clicks on the command panel
// and its rollups: one table for every window of the application.
#include <windows.h>

#include <commctrl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "drive/ui_input.h"
#include "fennock/resource.h"
#include "mesh_builders.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {
// Each test starts with the window shown and two unselected meshes, A and B, so that a shortcut's
// effect can be read from the scene. Input goes through the screen to whichever window has the
// keyboard, and the application's messages are then handled before anything is checked. Where the
// last click landed therefore decides who gets the next keys, and the order of clicks and presses
// matters throughout.
class AppShortcutTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    app->Show();
    Mesh mesh = MakeMesh(4, {{0, 1, 2, 0}, {2, 1, 3, 1}});
    AddMeshNode("A", mesh, false);
    AddMeshNode("B", mesh, false);
  }
  void Handle() { app->HandleMessages(); }
  void ClickTabOnScreen(int index) {
    RECT item;
    HWND tabs = app->CommandPanel().TabStrip();
    ASSERT_TRUE(SendMessageA(tabs, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item)));
    ClickOnScreen(tabs, (item.left + item.right) / 2, (item.top + item.bottom) / 2,
                  [this] { Handle(); });
  }
  void ClickMiddleOf(HWND window) {
    // A control that is not found arrives here as null and fails the test. The assertion leaves
    // only this helper, so the caller's next lines still run.
    ASSERT_NE(window, nullptr);
    RECT client;
    GetClientRect(window, &client);
    ClickOnScreen(window, client.right / 2, client.bottom / 2, [this] { Handle(); });
  }
  void PressSelectAll() {
    // Emptied first, so that names found afterwards can only come from this press and not from an
    // earlier one.
    host.scene.ClearSelection();
    PressKeysOnScreen({VK_CONTROL, 'A'});
    Handle();
  }
};
}  // namespace

TEST_F(AppShortcutTest, CtrlASelectsAllAfterAClickOnATabAButtonOrARollup) {
  ClickTabOnScreen(2);
  ASSERT_EQ(app->CommandPanel().Tab(), AppTab::kUtilities);
  PressSelectAll();
  EXPECT_THAT(SelectedNames(), ElementsAre("A", "B")) << "after the Utilities tab";

  ClickMiddleOf(app->CommandPanel().Button("Brisvel 1.0"));
  ASSERT_NE(host.UtilityPage(), nullptr);
  PressSelectAll();
  EXPECT_THAT(SelectedNames(), ElementsAre("A", "B")) << "after a button of the command panel";

  ClickMiddleOf(FindWindowExA(host.UtilityPage(), nullptr, "Button", "MAX"));  // brisvel's
  PressSelectAll();
  EXPECT_THAT(SelectedNames(), ElementsAre("A", "B")) << "after a button of a rollup";
}

// In an edit box the keys it uses are its own; a function key is still the application's.
TEST_F(AppShortcutTest, AnEditBoxKeepsItsKeysButNotTheFunctionKeys) {
  ClickMiddleOf(app->CommandPanel().Button("DummyHelper"));
  ASSERT_TRUE(host.createMode.IsOn());
  HWND edgeEdit = GetDlgItem(host.windows.Pages().at(0).window, IDC_EDGE_LENGTH_EDIT);
  ClickMiddleOf(edgeEdit);
  ASSERT_EQ(GetFocus(), edgeEdit);
  PressSelectAll();
  EXPECT_THAT(SelectedNames(), IsEmpty()) << "Ctrl+A selects the box's text";
  PressKeysOnScreen({VK_F11});
  Handle();
  EXPECT_NE(host.scriptWindows.Listener(), nullptr);
}

TEST_F(AppShortcutTest, WTogglesMoveModeAndF12OpensTheTypeIn) {
  ClickOnScreen(TopViewport(), 5, 5, [this] { Handle(); });  // the keyboard's there
  PressKeysOnScreen({'W'});
  Handle();
  EXPECT_TRUE(app->MoveMode().IsOn());
  PressKeysOnScreen({VK_F12});
  Handle();
  EXPECT_EQ(app->Status().Prompt(), "Select the objects to transform first");
  Menu(kCommandEditSelectAll);
  // The answer is set before the key is pressed, because the dialog opens and closes while the
  // messages are handled.
  dialogs.Press(IDCANCEL);
  PressKeysOnScreen({VK_F12});
  Handle();
  // One dialog for two presses of F12: the first, with nothing selected, gave only the prompt.
  EXPECT_EQ(dialogs.HandledCount(), 1) << "the type-in opened";
  PressKeysOnScreen({'W'});
  Handle();
  EXPECT_FALSE(app->MoveMode().IsOn());
}
