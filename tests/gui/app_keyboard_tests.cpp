// The application's shortcuts through its own message loop: they reach the menu from the
// viewports, not from a text box of a rollup, and the loop ends when the user quits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "fennock/resource.h"
#include "mesh_builders.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {
class AppKeyboardTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    AddMeshNode("A", MakeMesh(4, {{0, 1, 2, 0}, {2, 1, 3, 1}}), true);
    ASSERT_TRUE(app->SaveScene(folder.File("keys.scene")));
  }
  void Press(HWND window, WPARAM key) { PostMessageA(window, WM_KEYDOWN, key, 1); }
  // Runs the application's loop over what was posted, then the user closes the window.
  int RunThenClose() {
    PostMessageA(app->MainWindow(), WM_CLOSE, 0, 0);
    return app->Run();
  }
};
}  // namespace

TEST_F(AppKeyboardTest, KeysTypedIntoARollupsTextBoxAreItsOwn) {
  ASSERT_TRUE(ClickChooserButton("DummyHelper"));
  HWND edgeEdit = GetDlgItem(host.windows.Pages().at(0).window, IDC_EDGE_LENGTH_EDIT);
  ASSERT_NE(edgeEdit, nullptr);
  Press(edgeEdit, 'Z');
  Press(edgeEdit, VK_DELETE);
  EXPECT_EQ(RunThenClose(), 0);
  EXPECT_EQ(host.viewports.Viewport(0).Projection().Zoom(), 1.0f) << "no zoom extents";
  EXPECT_THAT(NodeNames(), ElementsAre("A"));
  EXPECT_EQ(host.recorder.Count("MessageBox"), 0);
}

TEST_F(AppKeyboardTest, ShortcutsInAViewportReachTheMenu) {
  Press(TopViewport(), 'Z');
  Press(TopViewport(), VK_DELETE);
  dialogs.Press(IDNO);  // A was deleted: the changes go
  EXPECT_EQ(RunThenClose(), 0);
  EXPECT_LT(host.viewports.Viewport(0).Projection().Zoom(), 1.0f) << "zoomed to A's few units";
  EXPECT_THAT(NodeNames(), IsEmpty());
  EXPECT_THAT(MessageTexts(), ElementsAre("Save changes to keys.scene?"));
  EXPECT_TRUE(app->HasQuit());
}
