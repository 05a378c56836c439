// What the application answers: the status line after corvane's "Select", each mode's prompt,
// New and Open starting the status afresh, the title's asterisk while changes are not saved, and
// the file dialogs starting in the document's folder.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "corvane/resource.h"
#include "drive/ui_input.h"
#include "mesh_builders.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {
// Two triangles of IDs 0 and 1 sharing the edge 1-2.
Mesh TwoIdMesh() { return MakeMesh(4, {{0, 1, 2, 0}, {2, 1, 3, 1}}); }

std::string UndoItem(HWND main) {
  char text[128] = "";
  GetMenuStringA(GetMenu(main), kCommandEditUndo, text, sizeof(text), MF_BYCOMMAND);
  return text;
}
}  // namespace

TEST_F(AppTest, CorvanesSelectSaysWhatItSelectedAndIsUndoneByName) {
  ClickTab(2);
  ASSERT_TRUE(ClickChooserButton("Vornak Corvane"));
  ClickControl(host.UtilityPage(), IDC_SELECT);
  EXPECT_EQ(app->Status().Prompt(), "corvane: nothing selected");

  HostNode* surface = AddMeshNode("Surface", TwoIdMesh(), true);
  ClickControl(host.UtilityPage(), IDC_SELECT);
  Mesh& mesh = MeshOf(surface);
  EXPECT_EQ(mesh.vertSel.NumberSet(), 2);
  EXPECT_EQ(mesh.faceSel.NumberSet(), 1);
  EXPECT_EQ(app->Status().Prompt(), "corvane: 2 vertices and 1 face selected on Surface");
  EXPECT_THAT(SelectedNames(), ElementsAre("Surface")) << "still selected, in its new colours";
  EXPECT_EQ(UndoItem(app->MainWindow()), "&Undo Select\tCtrl+Z");
}

TEST_F(AppTest, TheTitleShowsAnAsteriskWhileTheSceneHasChangesNotSaved) {
  EXPECT_EQ(Title(), "Untitled - Stand-in Host");
  ASSERT_NE(DragOutHelper(TopWidth() / 2, TopHeight() / 2, 20), nullptr);
  EXPECT_EQ(Title(), "Untitled* - Stand-in Host");
  std::string path = folder.File("star.scene");
  ASSERT_TRUE(app->SaveScene(path));
  EXPECT_EQ(Title(), "star.scene - Stand-in Host");
  Menu(kCommandEditSelectAll);
  EXPECT_EQ(Title(), "star.scene - Stand-in Host") << "a selection is no change";
  Menu(kCommandEditDelete);
  EXPECT_EQ(Title(), "star.scene* - Stand-in Host");
  Menu(kCommandEditUndo);
  EXPECT_EQ(Title(), "star.scene - Stand-in Host") << "back to what the file holds";
}

TEST_F(AppTest, EachModeShowsItsPromptAndNewAndOpenStartTheStatusAfresh) {
  EXPECT_THAT(app->Status().Prompt(), StartsWith("Click or drag to select"));
  ASSERT_TRUE(ClickChooserButton("DummyHelper"));
  EXPECT_EQ(app->Status().Prompt(), "Drag in a viewport to create a DummyHelper");
  Menu(kCommandEditMove);
  EXPECT_FALSE(host.createMode.IsOn()) << "Move mode ends create mode";
  EXPECT_THAT(app->Status().Prompt(), StartsWith("Drag a selected object to move it"));
  Menu(kCommandEditMove);
  EXPECT_THAT(app->Status().Prompt(), StartsWith("Click or drag to select"));

  AddMeshNode("A", TwoIdMesh(), false);
  std::string path = folder.File("fresh.scene");
  ASSERT_TRUE(app->SaveScene(path));
  EXPECT_EQ(app->Status().Prompt(), "Saved " + path);
  Menu(kCommandFileNew);
  EXPECT_THAT(app->Status().Prompt(), StartsWith("Click or drag to select"));
  ASSERT_TRUE(app->OpenScene(path));
  EXPECT_EQ(app->Status().Prompt(), "Opened " + path);
}

// A name without a folder typed into a file dialog is taken in the folder the dialog shows: the
// open document's. Each dialog comes after a save into a folder of a new name, since the dialogs
// also remember the folder they were last confirmed in.
TEST_F(AppTest, TheFileDialogsStartInTheDocumentsFolder) {
  AddMeshNode("A", TwoIdMesh(), false);
  std::string unique = std::to_string(GetTickCount());
  auto saveInNewFolder = [&](const std::string& name) {
    std::string sub = folder.File(name + unique);
    CreateDirectoryA(sub.c_str(), nullptr);
    EXPECT_TRUE(app->SaveScene(sub + "\\doc.scene"));
    return sub;
  };
  // First, as it cannot hang: a dialog that must find a file would ask about a missing one.
  std::string exportFolder = saveInNewFolder("export");
  host.scene.Select(host.scene.FindNode("A"));
  AnswerFileDialog("out.obj");
  Menu(kCommandFileExportObj);
  ASSERT_FALSE(ReadTextFile(exportFolder + "\\out.obj").empty());

  std::string saveFolder = saveInNewFolder("save");
  AnswerFileDialog("copy.scene");
  Menu(kCommandFileSaveAs);
  EXPECT_EQ(app->Document().Path(), saveFolder + "\\copy.scene");

  saveInNewFolder("import");
  folder.Write("import" + unique + "\\part.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  AnswerFileDialog("part.obj");
  Menu(kCommandFileImportObj);
  EXPECT_THAT(NodeNames(), ElementsAre("A", "part"));

  std::string openFolder = saveInNewFolder("open");
  AnswerFileDialog("doc.scene");
  Menu(kCommandFileOpen);
  EXPECT_EQ(app->Document().Path(), openFolder + "\\doc.scene");
}
