// The host's script windows and the placing of its view panel: what brisvel looks for and
// moves, as the host provides it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host_test.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {
std::string ClassOf(HWND window) {
  char name[64] = "";
  GetClassNameA(window, name, sizeof(name));
  return name;
}

std::string TitleOf(HWND window) {
  char title[256] = "";
  GetWindowTextA(window, title, sizeof(title));
  return title;
}

// The rectangle is read back because a window may answer the sizing messages with another size,
// and then this is false. The same screen coordinates suit both calls only for top-level windows;
// for a child, MoveWindow counts from the parent's client area.
bool Lands(HWND window, const RECT& wanted) {
  MoveWindow(window, wanted.left, wanted.top, wanted.right - wanted.left,
             wanted.bottom - wanted.top, TRUE);
  RECT placed;
  return GetWindowRect(window, &placed) && EqualRect(&placed, &wanted);
}
}  // namespace

class ScriptWindowsTest : public HostTest {};

TEST_F(ScriptWindowsTest, TheListenerIsATopLevelDialogFoundByItsWholeTitle) {
  HWND listener = host.scriptWindows.OpenListener();
  ASSERT_NE(listener, nullptr);
  EXPECT_EQ(host.scriptWindows.OpenListener(), listener) << "one Listener";
  EXPECT_EQ(FindWindowA("#32770", "MAXScript Listener"), listener);
  // FindWindowA compares the whole title, so its first word alone finds nothing.
  EXPECT_EQ(FindWindowA("#32770", "MAXScript"), nullptr);
  EXPECT_EQ(GetWindow(listener, GW_OWNER), host.windows.Main());
  EXPECT_FALSE(GetWindowLongA(listener, GWL_STYLE) & WS_CHILD);
  EXPECT_TRUE(IsWindowVisible(listener));
  EXPECT_EQ(dialogs.HandledCount(), 0) << "it opened without taking activation";

  // SendMessageA returns once the window has handled the message, so the IsWindow checks can
  // follow at once.
  SendMessageA(listener, WM_COMMAND, IDCANCEL, 0);  // Escape leaves it open
  EXPECT_TRUE(IsWindow(listener));
  SendMessageA(listener, WM_CLOSE, 0, 0);  // its close box closes it
  EXPECT_FALSE(IsWindow(listener));
  // The host's record must clear even though a message closed the window, not a call to the host.
  EXPECT_EQ(host.scriptWindows.Listener(), nullptr);
}

TEST_F(ScriptWindowsTest, EditorsOpenWithTheirTitlesAndEachCanBeClosed) {
  EXPECT_EQ(EditorTitle("tile.ms"), "tile.ms - MAXScript");
  HWND a = host.scriptWindows.OpenEditor(EditorTitle("a.ms"));
  HWND b = host.scriptWindows.OpenEditor(EditorTitle("b.ms"));
  HWND c = host.scriptWindows.OpenEditor("c.ms - maxscript");
  // ElementsAre checks order too, so the list must keep the order of opening.
  ASSERT_THAT(host.scriptWindows.Editors(), ElementsAre(a, b, c));
  for (HWND editor : {a, b, c}) {
    EXPECT_FALSE(GetWindowLongA(editor, GWL_STYLE) & WS_CHILD);
    EXPECT_TRUE(IsWindowVisible(editor));
    EXPECT_NE(ClassOf(editor), "#32770");
  }
  EXPECT_EQ(TitleOf(a), "a.ms - MAXScript");
  EXPECT_EQ(TitleOf(c), "c.ms - maxscript");

  // Closing b ends its handle, so a second close returns false. Editor a goes by WM_CLOSE instead,
  // and the list must drop it too, leaving c.
  EXPECT_TRUE(host.scriptWindows.CloseEditor(b));
  EXPECT_FALSE(IsWindow(b));
  EXPECT_FALSE(host.scriptWindows.CloseEditor(b));
  SendMessageA(a, WM_CLOSE, 0, 0);
  EXPECT_THAT(host.scriptWindows.Editors(), ElementsAre(c));
  host.scriptWindows.CloseEditor(c);
  EXPECT_THAT(host.scriptWindows.Editors(), IsEmpty());
}

TEST_F(ScriptWindowsTest, ScriptWindowsKeepAnySizeOnAnyMonitor) {
  HWND windows[] = {host.scriptWindows.OpenListener(), host.scriptWindows.OpenEditor("a.ms")};
  // The sizes are 1200 by 900, 2560 by 1200 and 50 by 40. Windows by default holds a captioned
  // window to a minimum tracking size, so the last row lands only if the window lifts that limit.
  const RECT rows[] = {
      {-1280, -200, -80, 700},    // left of and above the primary monitor
      {-1280, -100, 1280, 1100},  // over two monitors, larger than the screen
      {50, 0, 100, 40},           // narrower than a caption's buttons
  };
  for (HWND window : windows)
    for (const RECT& row : rows) {
      SCOPED_TRACE(::testing::Message() << ClassOf(window) << " " << row.left << "," << row.top
                                        << "," << row.right << "," << row.bottom);
      EXPECT_TRUE(Lands(window, row));
    }
}

TEST_F(ScriptWindowsTest, TheViewPanelIsPlacedAtTheScreenRectangleAskedFor) {
  const RECT rows[] = {
      {0, 0, 101, 80},
      {-1280, -200, -80, 700},
      {-1280, -100, 1280, 1100},
      {300, 200, 301, 201},
  };
  for (const RECT& row : rows) {
    SCOPED_TRACE(::testing::Message()
                 << row.left << "," << row.top << "," << row.right << "," << row.bottom);
    ASSERT_TRUE(host.windows.PlaceViewPanel(row));
    RECT placed;
    ASSERT_TRUE(GetWindowRect(host.windows.ViewPanel(), &placed));
    EXPECT_TRUE(EqualRect(&placed, &row));
    // FindWindowExA searches direct children only, so the panel must still sit directly under the
    // main window after the move.
    EXPECT_EQ(FindWindowExA(FindWindowA("3DSMAX", nullptr), nullptr, "ViewPanel", nullptr),
              host.windows.ViewPanel());
  }
}
