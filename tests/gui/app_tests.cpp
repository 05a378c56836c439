// The host application in this process: its windows, tabs, menu commands, and what it asks and
// tells the user.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "brisvel/resource.h"
#include "drive/screenshot.h"
#include "drive/ui_input.h"
#include "formats/gltf_file.h"
#include "formats/image_file.h"
#include "gltf_exports.h"
#include "mesh_builders.h"
#include "scene/scene_objects.h"
#include "viewport/viewport_input.h"
#include "viewport/viewport_navigation.h"

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {
// Drives the whole application in this process through menu commands, tabs, chooser buttons and
// mouse messages in the Top viewport, then reads the result from the scene, the windows and the
// recorder of messages. Answers to dialogs are set before the command that opens them, since the
// command returns only when its dialogs are closed. Scene, document and command panel are checked
// together, because one command often has to change all three. Screen rectangles serve for layout,
// and a screenshot for what is really drawn.
RECT ScreenRect(HWND window) {
  RECT rect = {0, 0, 0, 0};
  GetWindowRect(window, &rect);
  return rect;
}

// Shared edges count as inside, so a child that fills its parent exactly passes.
bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Two triangles of IDs 0 and 1 sharing an edge.
Mesh TwoIdMesh() { return MakeMesh(4, {{0, 1, 2, 0}, {2, 1, 3, 1}}); }

// Takes the high byte of each 16-bit channel and packs them as 0xRRGGBB, leaving alpha out. A
// pixel has four samples, so with a width of 10 the pixel at 2, 1 begins at sample (1 * 10 + 2) *
// 4 = 48. The point must lie within the image.
uint32_t PixelAt(const Image16& image, int x, int y) {
  const uint16_t* p = &image.rgba[((size_t)y * image.width + x) * 4];
  return (uint32_t)(p[0] >> 8) << 16 | (uint32_t)(p[1] >> 8) << 8 | (p[2] >> 8);
}
}  // namespace

TEST_F(AppTest, TheMainWindowShowsTheMenuTheFourViewportsTheCommandPanelAndTheStatusBar) {
  HWND main = app->MainWindow();
  EXPECT_EQ(Title(), "Untitled - Stand-in Host");
  HMENU menu = GetMenu(main);
  ASSERT_NE(menu, nullptr);
  std::vector<std::string> menus;
  for (int i = 0; i < GetMenuItemCount(menu); i++) {
    char text[64] = "";
    GetMenuStringA(menu, i, text, sizeof(text), MF_BYPOSITION);
    menus.push_back(text);
  }
  EXPECT_THAT(menus, ElementsAre("&File", "&Edit", "&Views", "&MAXScript", "&Rendering", "&Help"));

  RECT client;
  GetClientRect(main, &client);
  // The client rectangle starts at 0, 0 of its own window. Its two corners are mapped to the
  // screen so that they can be compared with what GetWindowRect gives for the parts.
  MapWindowPoints(main, nullptr, reinterpret_cast<POINT*>(&client), 2);
  std::vector<HWND> parts = {host.viewports.Window(0),      host.viewports.Window(1),
                             host.viewports.Window(2),      host.viewports.Window(3),
                             app->CommandPanel().Chooser(), host.windows.CommandPanel(),
                             app->Status().Window()};
  for (size_t i = 0; i < parts.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(IsWindowVisible(parts[i]));
    RECT rect = ScreenRect(parts[i]);
    EXPECT_TRUE(Inside(rect, client));
    EXPECT_GT(rect.right - rect.left, 100);
    // Looking only at the parts before this one compares each pair once. Rectangles that merely
    // share an edge have no common area, so neighbours may touch.
    for (size_t j = 0; j < i; j++) {
      RECT other = ScreenRect(parts[j]), common;
      EXPECT_FALSE(IntersectRect(&common, &rect, &other)) << "overlaps part " << j;
    }
  }
  EXPECT_TRUE(Inside(ScreenRect(host.windows.ViewPanel()), client));

  // What the screen shows: the viewports' background in each viewport, the panel's face beside.
  app->Show();
  std::string picture = folder.File("app.png");
  ASSERT_TRUE(SaveWindowScreenshot(main, picture));
  Image16 shown;
  std::string problem;
  ASSERT_TRUE(ReadPng16(picture, shown, problem)) << problem;
  // The picture's pixel 0, 0 is the window's top left corner, frame included, so this corner is
  // subtracted from screen positions before a pixel is read.
  RECT window = ScreenRect(main);
  uint32_t background = PackColor(GetUIColor(UI_COLOR_VIEWPORT_BACKGROUND));
  for (int i = 0; i < ViewportPanel::kViewportCount; i++) {
    RECT pane = ScreenRect(host.viewports.Window(i));
    EXPECT_EQ(PixelAt(shown, pane.right - 3 - window.left, pane.bottom - 3 - window.top),
              background)
        << ViewLabel(kViewKinds[i]);
  }
  RECT panel = ScreenRect(host.windows.CommandPanel());
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  // A COLORREF keeps red in its lowest byte, so the channels are put together again in the order
  // PixelAt uses.
  EXPECT_EQ(PixelAt(shown, panel.right - 3 - window.left, panel.bottom - 3 - window.top),
            (uint32_t)GetRValue(face) << 16 | GetGValue(face) << 8 | GetBValue(face));
}

TEST_F(AppTest, TheTabsOpenCreateModeTheModifyPanelAndTheUtilitiesOneAtATime) {
  EXPECT_EQ(app->CommandPanel().Tab(), AppTab::kCreate);
  HWND dummy = app->CommandPanel().Button("DummyHelper");
  ASSERT_NE(dummy, nullptr);
  ASSERT_TRUE(ClickChooserButton("DummyHelper"));
  EXPECT_TRUE(host.createMode.IsOn());
  // The button itself stays pushed while create mode is on, so the mode and the button's check are
  // tested side by side here and after the second press.
  EXPECT_EQ(SendMessageA(dummy, BM_GETCHECK, 0, 0), BST_CHECKED);
  ASSERT_EQ(host.windows.Pages().size(), 1u);
  EXPECT_EQ(host.windows.Pages()[0].title, "Dummy Helper");
  ClickChooserButton("DummyHelper");  // pressed again: create mode ends
  EXPECT_FALSE(host.createMode.IsOn());
  EXPECT_EQ(SendMessageA(dummy, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_THAT(host.windows.Pages(), IsEmpty());

  // Create mode is turned on again so that the change of tab has something to end.
  ClickChooserButton("DummyHelper");
  ClickTab(2);
  EXPECT_EQ(app->CommandPanel().Tab(), AppTab::kUtilities);
  EXPECT_FALSE(host.createMode.IsOn()) << "leaving the Create tab ends create mode";
  EXPECT_THAT(host.windows.Pages(), IsEmpty());
  EXPECT_EQ(app->CommandPanel().Button("DummyHelper"), nullptr);
  for (const char* utility : {"Brisvel 1.0", "Vornak Corvane", "Vornak Dravick"})
    EXPECT_NE(app->CommandPanel().Button(utility), nullptr) << utility;
  // Two utilities are opened in a row without closing the first, to see that its page goes and its
  // button comes up when the second opens.
  ClickChooserButton("Vornak Corvane");
  ClickChooserButton("Vornak Dravick");
  ASSERT_EQ(host.windows.Pages().size(), 1u) << "the utility before closes";
  EXPECT_EQ(host.windows.Pages()[0].title, "Dravick");
  EXPECT_EQ(SendMessageA(app->CommandPanel().Button("Vornak Corvane"), BM_GETCHECK, 0, 0),
            BST_UNCHECKED);

  // The Dravick utility is still open at this point, so one click on the tab has to close it and
  // open the modify panel.
  ClickTab(1);
  EXPECT_EQ(host.OpenedUtility(), nullptr) << "leaving the Utilities tab closes the utility";
  EXPECT_TRUE(host.modifyPanel.IsOpen());
  EXPECT_EQ(app->CommandPanel().SelectionText(), "Nothing selected");
  ClickTab(0);
  EXPECT_FALSE(host.modifyPanel.IsOpen());
}

// A helper made by a drag, selected by a click on its outline, edited in the Modify tab and
// deleted from the Edit menu while the modify panel edits it.
TEST_F(AppTest, AHelperIsMadeByADragSelectedByAClickAndDeletedWhileItIsEdited) {
  const int x = TopWidth() / 2, y = TopHeight() / 2;
  HostNode* made = DragOutHelper(x, y, 20);  // an edge of 28.2: its sides 14 pixels away
  ASSERT_NE(made, nullptr);
  EXPECT_THAT(SelectedNames(), IsEmpty()) << "create mode selects nothing";
  // Leaving the Create tab ends create mode; otherwise the press that follows would begin another
  // helper instead of selecting this one.
  ClickTab(1);
  PressLeftIn(TopViewport(), x, y + 14);
  ReleaseLeftIn(TopViewport(), x, y + 14);
  EXPECT_THAT(SelectedNames(), ElementsAre("Dummy01"));
  EXPECT_EQ(host.modifyPanel.EditedNode(), made);
  EXPECT_EQ(app->CommandPanel().SelectionText(), "Dummy01");
  ASSERT_EQ(host.windows.Pages().size(), 1u);

  // The rollup edits the very node that goes, so the panel has to let go of it: its page closes,
  // the text returns to nothing selected and no error is recorded.
  Menu(kCommandEditDelete);
  EXPECT_THAT(NodeNames(), IsEmpty());
  EXPECT_THAT(host.windows.Pages(), IsEmpty());
  EXPECT_EQ(host.recorder.Count("HostError"), 0);
  EXPECT_EQ(app->CommandPanel().SelectionText(), "Nothing selected");
}

TEST_F(AppTest, TheEditMenuSelectsFreezesAndUnfreezes) {
  AddMeshNode("A", TwoIdMesh(), false);
  AddMeshNode("B", TwoIdMesh(), false);
  Menu(kCommandEditSelectAll);
  EXPECT_THAT(SelectedNames(), ElementsAre("A", "B"));
  Menu(kCommandEditSelectNone);
  EXPECT_THAT(SelectedNames(), IsEmpty());
  // Only A is selected, so the freeze leaves B as it was and the next Select All can tell the two
  // apart.
  host.scene.Select(host.scene.FindNode("A"));
  Menu(kCommandEditFreeze);
  EXPECT_TRUE(host.scene.FindNode("A")->IsFrozen());
  EXPECT_THAT(SelectedNames(), IsEmpty()) << "a frozen object does not stay selected";
  Menu(kCommandEditSelectAll);
  EXPECT_THAT(SelectedNames(), ElementsAre("B")) << "frozen objects are not selected";
  Menu(kCommandEditUnfreezeAll);
  EXPECT_FALSE(host.scene.FindNode("A")->IsFrozen());
  Menu(kCommandEditSelectAll);
  EXPECT_THAT(SelectedNames(), ElementsAre("A", "B"));
}

TEST_F(AppTest, SaveAsNamesTheWindowAndAChangedSceneAsksBeforeItIsReplaced) {
  AddMeshNode("A", TwoIdMesh(), false);
  std::string path = folder.File("first.scene");
  // The path is handed over first, because the file dialog is open only while the menu command
  // runs.
  AnswerFileDialog(path);
  Menu(kCommandFileSaveAs);
  EXPECT_EQ(app->Document().Path(), path);
  EXPECT_EQ(Title(), "first.scene - Stand-in Host");
  EXPECT_FALSE(app->Document().IsModified());
  host.scene.Select(host.scene.FindNode("A"));
  EXPECT_FALSE(app->Document().IsModified()) << "a selection is no change";

  // A second node makes the saved scene differ from its file, which is what brings up the
  // question.
  AddMeshNode("B", TwoIdMesh(), false);
  dialogs.Press(IDCANCEL);
  Menu(kCommandFileNew);
  EXPECT_THAT(MessageTexts(), ElementsAre("Save changes to first.scene?"));
  EXPECT_THAT(NodeNames(), ElementsAre("A", "B")) << "cancelled";
  // The change is still there after the cancel, so the same command asks again, and this time the
  // scene is replaced.
  dialogs.Press(IDNO);
  Menu(kCommandFileNew);
  EXPECT_THAT(NodeNames(), IsEmpty());
  EXPECT_EQ(Title(), "Untitled - Stand-in Host");
  EXPECT_EQ(ReadTextFile(path).empty(), false);

  // Yes saves first: the file then holds the changes made.
  ASSERT_TRUE(app->OpenScene(path));
  // B was let go with No, so the file still holds A alone. Adding C and answering Yes must
  // therefore leave A and C in it, which the next opening shows.
  AddMeshNode("C", TwoIdMesh(), false);
  dialogs.Press(IDYES);
  Menu(kCommandFileNew);
  EXPECT_THAT(NodeNames(), IsEmpty());
  ASSERT_TRUE(app->OpenScene(path));
  EXPECT_THAT(NodeNames(), ElementsAre("A", "C"));
  // One question each for Cancel, No and Yes; opening the file into an unchanged scene added none.
  EXPECT_EQ(host.recorder.Count("MessageBox"), 3);
}

TEST_F(AppTest, ClosingAskedAboutChangesQuitsOnlyWhenTheUserLetsThemGo) {
  // SendMessage returns only after the window has dealt with the close, so the result can be read
  // at once.
  SendMessageA(app->MainWindow(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(app->HasQuit()) << "nothing to save";
  EXPECT_EQ(host.recorder.Count("MessageBox"), 0);
}

TEST_F(AppTest, AChangedSceneIsNotClosedWhenTheUserCancels) {
  AddMeshNode("A", TwoIdMesh(), false);
  dialogs.Press(IDCANCEL);
  SendMessageA(app->MainWindow(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(app->HasQuit());
  EXPECT_TRUE(IsWindowVisible(app->MainWindow()));
  EXPECT_THAT(MessageTexts(), ElementsAre("Save changes to Untitled?"));
  // The cancelled close left the window and its changes in place, so a second close asks anew and
  // needs an answer of its own.
  dialogs.Press(IDNO);
  SendMessageA(app->MainWindow(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(app->HasQuit());
  EXPECT_FALSE(IsWindowVisible(app->MainWindow()));
}

// A file that does not read is named in a message box with what is wrong, and the scene, its
// selection and the window's title stay as they were.
TEST_F(AppTest, ABadFileLeavesTheSceneAsItWas) {
  AddMeshNode("A", TwoIdMesh(), false);
  // The last argument selects B, which gives every row below a selection that a failed read could
  // lose.
  AddMeshNode("B", TwoIdMesh(), true);
  std::string saved = folder.File("good.scene");
  // Saving gives the window its title and clears the modified mark, so a row that changed either
  // would show.
  ASSERT_TRUE(app->SaveScene(saved));
  const struct {
    const char* name;
    const char* file;
    const char* text;  // empty: the file is not made
    bool scene;
    const char* problem;
  } rows[] = {
      {"a scene file that is no scene", "broken.scene", "not a scene file", true, "offset 0"},
      {"a missing scene file", "missing.scene", nullptr, true, "cannot open"},
      {"an OBJ face naming a vertex not read", "bad.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n",
       false, "line 4"},
      {"an OBJ without faces", "empty.obj", "v 0 0 0\n", false, "no faces"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Messages of the row before are dropped, or the count of one would fail from the second row
    // on.
    host.recorder.Clear();
    std::string path = row.text ? folder.Write(row.file, row.text) : folder.File(row.file);
    bool opened = row.scene ? app->OpenScene(path) : app->ImportObj(path);
    EXPECT_FALSE(opened);
    ASSERT_EQ(MessageTexts().size(), 1u);
    // The message has to carry the full path as well as the reason, so that the user can tell
    // which file failed.
    EXPECT_THAT(MessageTexts()[0], AllOf(HasSubstr(path), HasSubstr(row.problem)));
    EXPECT_THAT(NodeNames(), ElementsAre("A", "B"));
    EXPECT_THAT(SelectedNames(), ElementsAre("B"));
    EXPECT_EQ(Title(), "good.scene - Stand-in Host");
    EXPECT_FALSE(app->Document().IsModified());
  }
}

// The same through the menu: the Open dialog chosen from File, after the question about the
// changes, with the modify panel open on the selected node.
TEST_F(AppTest, ABadSceneChosenInTheOpenDialogLeavesTheSceneAndItsRollup) {
  const int x = TopWidth() / 2, y = TopHeight() / 2;
  ASSERT_NE(DragOutHelper(x, y, 20), nullptr);
  ClickTab(1);
  PressLeftIn(TopViewport(), x, y + 14);
  ReleaseLeftIn(TopViewport(), x, y + 14);
  ASSERT_THAT(SelectedNames(), ElementsAre("Dummy01"));
  std::string path = folder.Write("broken.scene", "SC");
  dialogs.Press(IDNO);  // the changes may go
  // Two answers are needed for one command: the question about the changes comes first and the
  // file dialog after it.
  AnswerFileDialog(path);
  Menu(kCommandFileOpen);
  EXPECT_THAT(MessageTexts(), ElementsAre("Save changes to Untitled?", HasSubstr(path)));
  EXPECT_THAT(NodeNames(), ElementsAre("Dummy01"));
  // The node is looked up again by name and compared with the one in the panel: had the scene been
  // rebuilt, the panel would be left with another node.
  EXPECT_EQ(host.modifyPanel.EditedNode(), host.scene.FindNode("Dummy01"));
  EXPECT_EQ(host.windows.Pages().size(), 1u);
  EXPECT_EQ(host.recorder.Count("HostError"), 0);
}

TEST_F(AppTest, AnImportedMeshIsSelectedAndExportsWithItsColors) {
  // Two triangles over four vertices, with a material each, so that the second face gets a
  // material ID of its own and can be recognised in the export.
  std::string obj = folder.Write("quad.obj",
                                 "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nusemtl a\nf 1 2 3\n"
                                 "usemtl b\nf 3 2 4\n");
  AnswerFileDialog(obj);
  Menu(kCommandFileImportObj);
  EXPECT_THAT(NodeNames(), ElementsAre("quad"));
  EXPECT_THAT(SelectedNames(), ElementsAre("quad"));
  EXPECT_TRUE(app->Document().IsModified());
  char undo[128] = "";
  GetMenuStringA(GetMenu(app->MainWindow()), kCommandEditUndo, undo, sizeof(undo), MF_BYCOMMAND);
  // The menu text names the step and the file, and holds the shortcut after a tab character.
  EXPECT_STREQ(undo, "&Undo Import quad.obj\tCtrl+Z");
  Mesh& mesh = MeshOf(host.scene.FindNode("quad"));
  ASSERT_TRUE(mesh.setNumVertCol(4, FALSE));
  // Only vertex 1, at 1 0 0, is red. Its exported line then holds the position followed by the
  // colour, 1 0 0 1 0 0, where a colour given to the wrong vertex would show.
  for (int i = 0; i < 4; i++) mesh.vertCol[i] = Point3(i == 1 ? 1.0f : 0.0f, 0, 0);
  std::string exported = folder.File("out.obj");
  AnswerFileDialog(exported);
  Menu(kCommandFileExportObj);
  std::string text = ReadTextFile(exported);
  EXPECT_THAT(text, AllOf(HasSubstr("v 1 0 0 1 0 0\n"), HasSubstr("usemtl id2\nf 3 2 4\n")));

  // With nothing selected the command stops at a message and asks for no file, so no file answer
  // is set for it.
  host.scene.ClearSelection();
  Menu(kCommandFileExportObj);
  EXPECT_THAT(MessageTexts(), ElementsAre("Select one editable mesh to export it as OBJ."));
}

TEST_F(AppTest, ExportGltfWritesTheSceneAndTheImportTakesItBack) {
  Mesh mesh = TwoIdMesh();
  HostNode* node = host.scene.AddNode(NewEditableMesh(mesh), "pair");
  Matrix3 moved;
  // The node is moved off the origin so that a transform lost on the way out or back would be
  // noticed.
  moved.SetTrans(Point3(5, 0, 0));
  node->PlaceNodeTM(moved);
  const std::string exported = folder.File("pair.glb");
  AnswerFileDialog(exported);
  Menu(kCommandFileExportGltf);
  KeepFileForValidator("app-pair.glb", exported);
  GltfScene written;
  std::string problem;
  ASSERT_TRUE(ReadGltfFile(exported, written, problem)) << problem;
  ASSERT_EQ(written.nodes.size(), 1u);
  EXPECT_EQ(written.nodes[0].name, "pair");

  // The original goes first, so that the node found under this name afterwards can only be the
  // imported one.
  node->Delete(host.scene.time, 0);
  AnswerFileDialog(exported);
  // The same import command takes the .glb file as well as OBJ files.
  Menu(kCommandFileImportObj);
  EXPECT_THAT(NodeNames(), ElementsAre("pair"));
  EXPECT_THAT(SelectedNames(), ElementsAre("pair"));
  HostNode* imported = host.scene.FindNode("pair");
  // Compared exactly, without a tolerance: a move by 5 along x has to come back as the same
  // numbers.
  EXPECT_TRUE(imported->GetNodeTM(0, nullptr) == moved);
  EXPECT_EQ(MeshOf(imported).getFaceMtlIndex(1), 1);
}

TEST_F(AppTest, GridSnapReachesEveryViewportAndIsCheckedInTheMenu) {
  Menu(kCommandViewsGridSnap);
  for (int i = 0; i < ViewportPanel::kViewportCount; i++)
    EXPECT_TRUE(host.viewports.Viewport(i).snapSettings.gridSnap) << i;
  // The state holds several flags at once, so the check mark is masked out before it is compared.
  EXPECT_EQ(
      GetMenuState(GetMenu(app->MainWindow()), kCommandViewsGridSnap, MF_BYCOMMAND) & MF_CHECKED,
      (UINT)MF_CHECKED);
  // The command is a toggle: the second call turns the snap off again.
  Menu(kCommandViewsGridSnap);
  EXPECT_FALSE(host.viewports.Viewport(3).snapSettings.gridSnap);
}

// Zoom extents asks the helpers for their boxes as the host zooms to them: their positions, not
// their large cubes, fill the views.
TEST_F(AppTest, ZoomExtentsFitsTheHelpersPositionsIntoEveryView) {
  const int x = TopWidth() / 2, y = TopHeight() / 2;
  // At zoom 1 a pixel is a unit and the view's middle is the origin, so the helpers stand at x =
  // -100 and x = 60. A drag of 150 gives a cube with an edge of about 212, so boxes that took in
  // the cubes would reach from about -206 to 166 and the views would zoom out further.
  ASSERT_NE(DragOutHelper(x - 100, y, 150), nullptr);
  ASSERT_NE(DragOutHelper(x + 60, y, 150), nullptr);
  Menu(kCommandViewsZoomExtents);
  const ViewProjection& top = host.viewports.Viewport(0).Projection();
  ScreenPoint left, right;
  ASSERT_TRUE(top.Project(Point3(-100, 0, 0), left));
  ASSERT_TRUE(top.Project(Point3(60, 0, 0), right));
  // The two positions are the ends of what is fitted, so they lie equally far from the middle, by
  // half of the filled part of the width. Were the fill 0.5 and the width 400, that would be 100
  // pixels to each side. Both have y = 0, so they stay at mid height.
  double half = kZoomExtentsFill * top.Width() / 2;
  EXPECT_NEAR(left.x, top.Width() / 2 - half, 1.0);
  EXPECT_NEAR(right.x, top.Width() / 2 + half, 1.0);
  EXPECT_NEAR(left.y, top.Height() / 2, 1.0);
}

TEST_F(AppTest, TheScriptMenuOpensTheListenerAndEditors) {
  Menu(kCommandScriptListener);
  // #32770 is the window class of Windows dialogs. FindWindow looks at top-level windows only, so
  // the listener is a window of its own and not a child of the application.
  HWND listener = FindWindowA("#32770", "MAXScript Listener");
  EXPECT_NE(listener, nullptr);
  EXPECT_EQ(listener, host.scriptWindows.Listener());
  Menu(kCommandScriptNewEditor);
  Menu(kCommandScriptNewEditor);
  // The command opens another editor each time instead of bringing up the one before, and the
  // number in the title goes up with it.
  ASSERT_EQ(host.scriptWindows.Editors().size(), 2u);
  char title[128] = "";
  GetWindowTextA(host.scriptWindows.Editors()[1], title, sizeof(title));
  EXPECT_STREQ(title, "Script2.ms - MAXScript");
}

// brisvel's buttons in the Utilities tab place the script windows that the MAXScript menu opened
// on the tiles of the application's own view panel, the status bar and the command panel aside.
TEST_F(AppTest, BrisvelTilesTheScriptWindowsOverTheApplicationsViewPanel) {
  Menu(kCommandScriptListener);
  Menu(kCommandScriptNewEditor);
  ClickTab(2);
  ASSERT_TRUE(ClickChooserButton("Brisvel 1.0"));
  ASSERT_NE(host.UtilityPage(), nullptr);
  ClickControl(host.UtilityPage(), IDC_LISTENER_LEFT);
  ClickControl(host.UtilityPage(), IDC_EDITOR_RIGHT);
  RECT panel = ScreenRect(host.windows.ViewPanel());
  // Halved in whole pixels: a panel 801 wide gives tiles of 400, and the last column stays
  // uncovered. The editor's right edge is therefore checked against twice the half and not against
  // the panel's own edge.
  int half = (panel.right - panel.left) / 2;
  RECT listener = ScreenRect(host.scriptWindows.Listener());
  RECT editor = ScreenRect(host.scriptWindows.Editors().at(0));
  EXPECT_EQ(listener.left, panel.left);
  EXPECT_EQ(listener.right, panel.left + half);
  EXPECT_EQ(editor.left, panel.left + half);
  EXPECT_EQ(editor.right, panel.left + 2 * half);
  for (const RECT& tile : {listener, editor}) {
    EXPECT_EQ(tile.top, panel.top);
    EXPECT_EQ(tile.bottom, panel.bottom);
    EXPECT_LE(tile.bottom, ScreenRect(app->Status().Window()).top);
  }
}
