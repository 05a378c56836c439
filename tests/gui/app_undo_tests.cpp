// Undo and redo in the application, Move mode, the transform type-in and renaming in the Modify
// tab, done as a user does them: the Create tab's button and drags in the Top viewport, the Edit
// menu, the name box, and clicks on the rollup.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "drive/ui_input.h"
#include "fennock/resource.h"
#include "mesh_builders.h"
#include "viewport/viewport_input.h"
#include "windows/host_resources.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {
// Makes, moves, renames, transforms and deletes objects as a user does, and checks each time that
// the step is named in the Edit menu and can be taken back. The fixture puts x, y at the middle of
// the Top viewport, so a helper's pixel offset from there is also its world position, with y
// turned round. Most checks come in pairs, the scene's state and the undo item's text, since a
// change without its recorded step would pass only the first.
class AppUndoTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    x = TopWidth() / 2;  // the world's origin at zoom 1: a pixel is a unit
    y = TopHeight() / 2;
  }
  std::string MenuText(AppCommand command) {
    char text[128] = "";
    GetMenuStringA(GetMenu(app->MainWindow()), command, text, sizeof(text), MF_BYCOMMAND);
    return text;
  }
  // GetMenuState gives -1 for a command that is not in the menu; all its bits are set, so such a
  // command reads as greyed too.
  bool Greyed(AppCommand command) {
    return (GetMenuState(GetMenu(app->MainWindow()), command, MF_BYCOMMAND) & MF_GRAYED) != 0;
  }
  // A missing node gives a position that no test places anything at, so the comparison fails with
  // readable numbers instead of using a null pointer.
  Point3 PositionOf(const char* name) {
    HostNode* node = host.scene.FindNode(name);
    return node ? node->GetNodeTM(0, nullptr).GetTrans() : Point3(-999, -999, -999);
  }
  // A click on the outline of a helper made by DragOutHelper(cx, cy, 20): its sides lie 14
  // pixels out.
  void ClickOutline(int cx, int cy) {
    PressLeftIn(TopViewport(), cx, cy + 14);
    ReleaseLeftIn(TopViewport(), cx, cy + 14);
  }
  // Setting the text alone renames nothing; the Return key sent to the box does. It goes straight
  // to the box, so the box needs no focus.
  void Rename(const std::string& name) {
    HWND box = app->CommandPanel().NameBox();
    ASSERT_NE(box, nullptr);
    SetWindowTextA(box, name.c_str());
    SendMessageA(box, WM_KEYDOWN, VK_RETURN, 0);
  }

  SceneHistory& history() { return app->History(); }

  int x = 0, y = 0;
};
}  // namespace

// Two helpers made, one moved and renamed, the other deleted: each step is undone by its name,
// and the file saved then is the one that was opened, byte for byte; redo brings them back.
TEST_F(AppUndoTest, EveryStepUndoneGivesBackTheFileThatWasOpened) {
  AddMeshNode("Tri", MakeMesh(3, {{0, 1, 2, 0}}), true);
  std::string opened = folder.File("opened.scene");
  ASSERT_TRUE(app->SaveScene(opened));
  // Opening the file just saved starts an empty history: adding Tri is not among the steps, and
  // the file is the state that undoing everything has to reach.
  ASSERT_TRUE(app->OpenScene(opened));
  EXPECT_TRUE(Greyed(kCommandEditUndo));

  ASSERT_NE(DragOutHelper(x, y, 20), nullptr);
  ASSERT_NE(DragOutHelper(x + 100, y, 20), nullptr);
  EXPECT_EQ(MenuText(kCommandEditUndo), "&Undo Create DummyHelper\tCtrl+Z");

  Menu(kCommandEditMove);
  // The drag starts on the outline, 14 pixels below the centre, and ends 30 to the right and 24 -
  // 14 = 10 down. Screen y runs down and the world's y up, which gives 30, -10, 0.
  DragIn(TopViewport(), POINT{x, y + 14}, POINT{x + 30, y + 24}, 4);
  Point3 moved = PositionOf("Dummy01");
  EXPECT_EQ(moved, Point3(30, -10, 0)) << "right and down in Top: +x and -y";
  EXPECT_EQ(MenuText(kCommandEditUndo), "&Undo Move\tCtrl+Z");
  Menu(kCommandEditMove);  // back to selecting
  ClickTab(1);
  ASSERT_EQ(SelectedNames(), std::vector<std::string>{"Dummy01"});
  Rename("Marker");
  ClickOutline(x + 100, y);
  ASSERT_EQ(SelectedNames(), std::vector<std::string>{"Dummy02"});
  Menu(kCommandEditDelete);
  EXPECT_THAT(NodeNames(), ElementsAre("Tri", "Marker"));

  // Newest first. The two creations have the same name, so it stands twice at the end.
  for (const char* step :
       {"Delete", "Rename", "Move", "Create DummyHelper", "Create DummyHelper"}) {
    EXPECT_EQ(MenuText(kCommandEditUndo), std::string("&Undo ") + step + "\tCtrl+Z");
    Menu(kCommandEditUndo);
    EXPECT_EQ(app->Status().Prompt(), std::string("Undo ") + step);
  }
  EXPECT_TRUE(Greyed(kCommandEditUndo));
  EXPECT_EQ(Title(), "opened.scene - Stand-in Host") << "no changes left";
  std::string undone = folder.File("undone.scene");
  ASSERT_TRUE(app->SaveScene(undone));
  EXPECT_EQ(ReadTextFile(undone), ReadTextFile(opened));

  // Four of the five steps are redone: both creations, the move and the renaming. The deletion is
  // left as the next to redo, so Dummy02 is still in the scene.
  for (int i = 0; i < 4; i++) Menu(kCommandEditRedo);
  EXPECT_THAT(NodeNames(), ElementsAre("Tri", "Marker", "Dummy02"));
  EXPECT_EQ(PositionOf("Marker"), moved);
  EXPECT_EQ(MenuText(kCommandEditRedo), "&Redo Delete\tCtrl+Y");
}

TEST_F(AppUndoTest, UndoInCreateModeTakesTheHelperBackAndCreateModeGoesOn) {
  ASSERT_TRUE(ClickChooserButton("DummyHelper"));
  DragIn(TopViewport(), POINT{x, y}, POINT{x + 20, y}, 4);
  ASSERT_THAT(NodeNames(), ElementsAre("Dummy01"));
  Menu(kCommandEditUndo);
  EXPECT_TRUE(NodeNames().empty());
  EXPECT_TRUE(host.createMode.IsOn());
  DragIn(TopViewport(), POINT{x, y}, POINT{x + 20, y}, 4);
  EXPECT_EQ(NodeNames().size(), 1u) << "the next drag creates again";
}

// Ctrl+Z and Ctrl+Y as keys, and an edit in a helper's rollup recorded once it was made.
TEST_F(AppUndoTest, ARollupEditIsUndoneWithCtrlZ) {
  app->Show();
  ASSERT_NE(DragOutHelper(x, y, 20), nullptr);
  ClickTab(1);
  ClickOutline(x, y);
  ASSERT_EQ(host.windows.Pages().size(), 1u);
  HWND page = host.windows.Pages()[0].window;
  HWND box = GetDlgItem(page, IDC_SHOW_BOUNDING_OBJECT);
  // The state before the click is kept and later ones are compared with it, so the test holds
  // whether the box starts checked or not.
  UINT shown = IsDlgButtonChecked(page, IDC_SHOW_BOUNDING_OBJECT);
  RECT client;
  GetClientRect(box, &client);
  ClickOnScreen(box, 6, client.bottom / 2, [this] { app->HandleMessages(); });
  ASSERT_NE(IsDlgButtonChecked(page, IDC_SHOW_BOUNDING_OBJECT), shown);
  EXPECT_EQ(MenuText(kCommandEditUndo), "&Undo Modify Dummy01\tCtrl+Z");

  ClickOnScreen(TopViewport(), 5, 5, [this] { app->HandleMessages(); });  // the keyboard's there
  PressKeysOnScreen({VK_CONTROL, 'Z'});
  app->HandleMessages();
  ASSERT_EQ(host.windows.Pages().size(), 1u) << "the rollup of the object as it was";
  // The page is asked for again after each undo and redo, because the object's rollup may be a new
  // window by then.
  page = host.windows.Pages()[0].window;
  EXPECT_EQ(IsDlgButtonChecked(page, IDC_SHOW_BOUNDING_OBJECT), shown);
  PressKeysOnScreen({VK_CONTROL, 'Y'});
  app->HandleMessages();
  page = host.windows.Pages()[0].window;
  EXPECT_NE(IsDlgButtonChecked(page, IDC_SHOW_BOUNDING_OBJECT), shown);
}

TEST_F(AppUndoTest, MoveModeSnapsToTheGridAndTheMovedHelperIsPickedWhereItIsNow) {
  ASSERT_NE(DragOutHelper(x, y, 20), nullptr);
  Menu(kCommandViewsGridSnap);
  Menu(kCommandEditMove);
  EXPECT_THAT(app->Status().Prompt(), HasSubstr("move it in the view's plane"));
  // The pointer goes 23 right and 7 down; each part is rounded to the nearest 10, to 20 and -10.
  DragIn(TopViewport(), POINT{x, y + 14}, POINT{x + 23, y + 21}, 4);
  EXPECT_EQ(PositionOf("Dummy01"), Point3(20, -10, 0)) << "23, -7 on the 10-unit grid";
  EXPECT_THAT(app->Status().Prompt(), HasSubstr("Moved 1 object by 20, -10, 0"));

  // A press on no object selects, as outside Move mode; a drag there moves nothing.
  DragIn(TopViewport(), POINT{x, y + 60}, POINT{x + 40, y + 80}, 4);
  EXPECT_EQ(PositionOf("Dummy01"), Point3(20, -10, 0));
  EXPECT_TRUE(SelectedNames().empty());
  ClickOutline(x + 20, y + 10);
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Dummy01"}) << "picked where it is now";

  // The Front view moves in x and z; a right click mid-drag puts the selection back.
  HWND front = host.viewports.Window(1);
  // Carried through, this drag would move the helper by 20 in x and 30 in z. The right click comes
  // before the button is released, so the position returns and no step is recorded.
  DragIn(front, POINT{x + 20, y}, POINT{x + 40, y - 30}, 4,
         [&] { RightClickIn(front, x + 40, y - 30, true); });
  EXPECT_EQ(PositionOf("Dummy01"), Point3(20, -10, 0)) << "put back";
  EXPECT_EQ(MenuText(kCommandEditUndo), "&Undo Move\tCtrl+Z") << "one move recorded";
  EXPECT_EQ(host.scene.Selection().size(), 1u);
  EXPECT_EQ(history().UndoCount(), 2u) << "the creation and the one move";

  Menu(kCommandViewsZoomExtents);
  // One helper is all there is to fit, so the view's target has to be its moved position.
  Point3 target = host.viewports.Viewport(0).Projection().Target();
  EXPECT_NEAR(target.x, 20, 1e-3) << "boxed where it is now";
  EXPECT_NEAR(target.y, -10, 1e-3);
}

TEST_F(AppUndoTest, TheNameBoxRenamesAndRefusesEmptyAndTakenNames) {
  ASSERT_NE(DragOutHelper(x, y, 20), nullptr);
  ASSERT_NE(DragOutHelper(x + 100, y, 20), nullptr);
  ClickTab(1);
  ClickOutline(x, y);
  HWND box = app->CommandPanel().NameBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(app->CommandPanel().SelectionText(), "Dummy01");

  const struct {
    const char* typed;
    const char* status;
  } refused[] = {
      {"", "An object needs a name: Dummy01 keeps its own"},
      {"Dummy02", "Another object is named Dummy02: Dummy01 keeps its name"},
  };
  for (const auto& row : refused) {
    SCOPED_TRACE(row.typed);
    Rename(row.typed);
    EXPECT_EQ(app->Status().Prompt(), row.status);
    EXPECT_THAT(NodeNames(), ElementsAre("Dummy01", "Dummy02"));
    char shown[64] = "";
    // The box is read back as well as the scene: a refused text left standing would look like the
    // object's name.
    GetWindowTextA(box, shown, sizeof(shown));
    EXPECT_STREQ(shown, "Dummy01") << "the old name comes back";
  }
  // Leaving the box renames too.
  SetFocus(box);
  SetWindowTextA(box, "Gate");
  // No Return is sent here; moving the focus to the viewport is what renames.
  SetFocus(TopViewport());
  EXPECT_THAT(NodeNames(), ElementsAre("Gate", "Dummy02"));
  EXPECT_EQ(app->Status().Prompt(), "Renamed Dummy01 to Gate");
  EXPECT_EQ(MenuText(kCommandEditUndo), "&Undo Rename\tCtrl+Z");
}

TEST_F(AppUndoTest, TheTypeInSetsThePartsChangedOnEverySelectedNode) {
  ASSERT_NE(DragOutHelper(x, y, 20), nullptr);
  ASSERT_NE(DragOutHelper(x + 100, y, 20), nullptr);
  Menu(kCommandEditSelectAll);
  // The steps are handed over before the command, as they have to run while the dialog is open.
  dialogs.Then([](HWND dialog) {
    EXPECT_EQ(ControlText(dialog, IDC_HOST_TRANSFORM_POSITION_X), "0");
    SetDlgItemTextA(dialog, IDC_HOST_TRANSFORM_POSITION_Z, "5");
    SetDlgItemTextA(dialog, IDC_HOST_TRANSFORM_ROTATION_Z, "oops");
    SendButtonCommand(dialog, IDOK);
    ASSERT_TRUE(IsWindow(dialog)) << "refused: the dialog stays";
    EXPECT_THAT(ControlText(dialog, IDC_HOST_TRANSFORM_NOTE), HasSubstr("Not a number"));
    // The same dialog takes the corrected number. Position x and y are never typed into, so each
    // node keeps its own.
    SetDlgItemTextA(dialog, IDC_HOST_TRANSFORM_ROTATION_Z, "90");
    SetDlgItemTextA(dialog, IDC_HOST_TRANSFORM_SCALE_X, "2");
    PressDialogButton(dialog, IDOK);
  });
  Menu(kCommandEditTransform);
  EXPECT_EQ(PositionOf("Dummy01"), Point3(0, 0, 5));
  EXPECT_EQ(PositionOf("Dummy02"), Point3(100, 0, 5)) << "its own x kept";
  Matrix3 tm = host.scene.FindNode("Dummy02")->GetNodeTM(0, nullptr);
  // Row 0 is where the x axis ends up: 1, 0, 0 scaled by 2 is 2, 0, 0, and turned by 90 degrees it
  // is 0, 2, 0. Turned first and scaled along x afterwards, it would be 0, 1, 0, so the check also
  // settles the order.
  Point3 xAxis = tm.GetRow(0);
  EXPECT_NEAR(xAxis.x, 0, 1e-5);
  EXPECT_NEAR(xAxis.y, 2, 1e-5) << "scaled by 2, then turned 90 degrees about z";
  EXPECT_EQ(MenuText(kCommandEditUndo), "&Undo Transform\tCtrl+Z");
}
