// plughost gui as a user meets it: started on a scene file as a process of its own, its windows
// found by class and title, and driven with the mouse messages and menu commands a user's clicks
// send. These tests open no host window of their own, so that the windows found are plughost's.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/app_menu.h"
#include "corvane/resource.h"
#include "gui_process.h"
#include "run_program.h"
#include "temp_files.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {
const DWORD kStartMs = 20000;  // Wine's first start of a GUI program on a busy machine
const DWORD kStepMs = 10000;

// Two triangles of two materials sharing the edge 2-3 (OBJ counts from 1).
const char kTwoMaterialObj[] =
    "v 0 0 0\nv 10 0 0\nv 0 10 0\nv 10 10 0\nusemtl a\nf 1 2 3\nusemtl b\nf 3 2 4\n";

void Press(HWND window, int x, int y) {
  SendTo(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  SendTo(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
}

void Release(HWND window, int x, int y) { SendTo(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }

void Drag(HWND window, int x0, int y0, int x1, int y1) {
  Press(window, x0, y0);
  for (int i = 1; i <= 4; i++)
    SendTo(window, WM_MOUSEMOVE, MK_LBUTTON,
           MAKELPARAM(x0 + (x1 - x0) * i / 4, y0 + (y1 - y0) * i / 4));
  Release(window, x1, y1);
}

void Menu(HWND main, AppCommand command) { SendTo(main, WM_COMMAND, MAKEWPARAM(command, 0), 0); }

// A menu item that opens a modal dialog: posted, since the dialog holds the sender until it
// closes.
void MenuThatAsks(HWND main, AppCommand command) {
  PostMessageA(main, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

// What `plughost scene dump` says of the file.
std::string Dump(const std::string& scene) {
  ProgramRun run = RunProgram("plughost.exe scene dump " + Quoted(scene));
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  return run.output;
}

// The line of a node's flags in a dump ("  selected yes  frozen no  material none").
std::string FlagsOf(const std::string& dump, const std::string& node) {
  size_t at = dump.find("node \"" + node + "\"");
  if (at == std::string::npos) return "no node " + node;
  size_t flags = dump.find("selected", at);
  return dump.substr(flags, dump.find('\n', flags) - flags);
}

// The text of a message box of another process: its static controls' texts, the longest.
std::string MessageBoxText(HWND box) {
  std::string text;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char className[32] = "", line[1024] = "";
    GetClassNameA(child, className, sizeof(className));
    if (lstrcmpiA(className, "Static") != 0) continue;
    SendMessageTimeoutA(child, WM_GETTEXT, sizeof(line), reinterpret_cast<LPARAM>(line),
                        SMTO_NORMAL, 5000, nullptr);
    if (strlen(line) > text.size()) text = line;
  }
  return text;
}

class GuiProcessTest : public ::testing::Test {
 protected:
  std::string Output(const char* name) { return ReadTextFile(folder.File(name)); }
  TempFolder folder;
};
}  // namespace

// A user's whole round: a dummy made by a drag in the Top viewport, selected by a click and
// saved; a mesh imported through the Import dialog and corvane's "Select" pressed on it in the
// Utilities tab; saved again, and quit.
TEST_F(GuiProcessTest, AUserMakesADummySelectsItRunsCorvaneOnAnImportedMeshSavesAndQuits) {
  std::string scene = folder.File("start.scene");
  ProgramRun made =
      RunProgram("plughost.exe scene add-dummy " + Quoted(scene) + " --name Marker --at 300,300,0");
  ASSERT_EQ(made.exitCode, 0) << made.errors;
  std::string mesh = folder.Write("quad.obj", kTwoMaterialObj);

  GuiProcess gui("gui " + Quoted(scene), folder.File("out.txt"), folder.File("err.txt"));
  ASSERT_TRUE(gui.Started());
  HWND main = gui.WaitForWindow("3DSMAX", "start.scene - Stand-in Host", kStartMs);
  ASSERT_NE(main, nullptr) << Output("err.txt");
  HWND viewPanel = FindWindowExA(main, nullptr, "ViewPanel", nullptr);
  HWND top = FindWindowExA(viewPanel, nullptr, nullptr, "Top");
  HWND chooser = FindWindowExA(main, nullptr, "HostCommandChooser", nullptr);
  HWND dummyButton = FindWindowExA(chooser, nullptr, "Button", "DummyHelper");
  ASSERT_TRUE(top && chooser && dummyButton);
  RECT client;
  GetClientRect(top, &client);
  const int x = client.right / 2, y = client.bottom / 2;  // the world's origin

  // A drag of 20 pixels at zoom 1 makes an edge of 28.2: the cube's sides lie 14 pixels out.
  ASSERT_TRUE(SendTo(dummyButton, BM_CLICK));
  Drag(top, x, y, x + 20, y);
  ASSERT_TRUE(SendTo(dummyButton, BM_CLICK));  // out of create mode
  EXPECT_NE(gui.WaitForWindow("3DSMAX", "start.scene* - Stand-in Host", kStepMs), nullptr)
      << "the title marks the change";
  Press(top, x, y + 14);
  Release(top, x, y + 14);
  Menu(main, kCommandFileSave);
  EXPECT_NE(gui.WaitForWindow("3DSMAX", "start.scene - Stand-in Host", kStepMs), nullptr);
  std::string afterClick = Dump(scene);
  EXPECT_THAT(FlagsOf(afterClick, "Dummy01"), StartsWith("selected yes"));
  EXPECT_THAT(FlagsOf(afterClick, "Marker"), StartsWith("selected no"));

  MenuThatAsks(main, kCommandFileImportObj);
  HWND import = gui.WaitForWindow("#32770", "Import OBJ", kStepMs);
  ASSERT_NE(import, nullptr);
  ASSERT_TRUE(ChooseInFileDialog(import, mesh, kStepMs));
  ASSERT_TRUE(ClickTab(FindWindowExA(chooser, nullptr, "SysTabControl32", nullptr), 2));
  HWND corvaneButton = FindWindowExA(chooser, nullptr, "Button", "Vornak Corvane");
  ASSERT_NE(corvaneButton, nullptr);
  ASSERT_TRUE(SendTo(corvaneButton, BM_CLICK));
  HWND panel = FindWindowExA(main, nullptr, "HostCommandPanel", nullptr);
  HWND page = FindWindowExA(panel, nullptr, "#32770", nullptr);
  ASSERT_NE(GetDlgItem(page, IDC_SELECT), nullptr);
  ASSERT_TRUE(SendTo(GetDlgItem(page, IDC_SELECT), BM_CLICK));
  Menu(main, kCommandFileSave);

  PostMessageA(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(gui.WaitForExit(kStepMs), 0) << "quit without a question: the scene was saved";
  std::string saved = Dump(scene);
  EXPECT_THAT(saved, HasSubstr(": 3 nodes"));
  EXPECT_THAT(FlagsOf(saved, "quad"), StartsWith("selected yes"));
  // corvane painted vertices 1 and 2, where the materials meet, white and the others black.
  const std::string black = "000000000000000000000000", white = "0000803f0000803f0000803f";
  EXPECT_THAT(saved, HasSubstr("payload " + black + white + white + black + "  4 colour vertices"));
}

// A file that does not read at start-up is named in the same message box as File > Open shows,
// and on standard error; the application then starts with a new scene.
TEST_F(GuiProcessTest, AFileThatDoesNotReadIsNamedInAMessageBoxAndTheApplicationStarts) {
  std::string broken = folder.Write("broken.scene", "not a scene");
  const struct {
    std::string path;
    std::string problem;
  } rows[] = {
      {broken, broken + ": offset 0"},
      {folder.File("missing.obj"), "cannot open " + folder.File("missing.obj")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    GuiProcess gui("gui " + Quoted(row.path), folder.File("out.txt"), folder.File("err.txt"));
    ASSERT_TRUE(gui.Started());
    HWND box = gui.WaitForWindow("#32770", "Stand-in Host", kStartMs);
    ASSERT_NE(box, nullptr) << Output("err.txt");
    EXPECT_THAT(MessageBoxText(box), StartsWith(row.problem));
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    HWND main = gui.WaitForWindow("3DSMAX", "Untitled - Stand-in Host", kStepMs);
    ASSERT_NE(main, nullptr);
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(gui.WaitForExit(kStepMs), 0);
    EXPECT_THAT(Output("err.txt"), StartsWith("plughost: gui: " + row.problem));
  }
}

TEST_F(GuiProcessTest, BadArgumentsEndTheProgramWithTheirUsage) {
  const struct {
    std::string arguments;
    std::string problem;
  } rows[] = {
      {"gui a.scene b.scene", "one file at most"},
      {"gui --frames 2", "unknown option --frames"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.arguments);
    GuiProcess gui(row.arguments, folder.File("out.txt"), folder.File("err.txt"));
    ASSERT_TRUE(gui.Started());
    EXPECT_EQ(gui.WaitForExit(kStartMs), 2);
    EXPECT_THAT(Output("err.txt"), StartsWith("plughost: gui: " + row.problem));
  }
  GuiProcess help("gui --help", folder.File("out.txt"), folder.File("err.txt"));
  EXPECT_EQ(help.WaitForExit(kStartMs), 0);
  EXPECT_THAT(Output("out.txt"), HasSubstr("usage: plughost gui [SCENE | MESH.obj]"));
}
