// How brisvel finds the windows on every press: the Editor by "- MAXScript" in its title, the
// first that the system's enumeration reaches; the Listener by its whole title; the view panel
// inside the host's main window. A window it cannot find is not moved, and without the view
// panel nothing is.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "brisvel/resource.h"
#include "brisvel_fixture.h"

namespace {
const Box kPanel = {{20, 30, 820, 630}};
const Box kWholePanel = kPanel;  // the MAX tile

const int kListenerButtons[] = {IDC_LISTENER_TLEFT, IDC_LISTENER_TOP,    IDC_LISTENER_TRIGHT,
                                IDC_LISTENER_LEFT,  IDC_LISTENER_MAX,    IDC_LISTENER_RIGHT,
                                IDC_LISTENER_BLEFT, IDC_LISTENER_BOTTOM, IDC_LISTENER_BRIGHT};
const int kEditorButtons[] = {IDC_EDITOR_TLEFT, IDC_EDITOR_TOP,    IDC_EDITOR_TRIGHT,
                              IDC_EDITOR_LEFT,  IDC_EDITOR_MAX,    IDC_EDITOR_RIGHT,
                              IDC_EDITOR_BLEFT, IDC_EDITOR_BOTTOM, IDC_EDITOR_BRIGHT};

BOOL CALLBACK CollectWindow(HWND window, LPARAM lParam) {
  reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(window);
  return TRUE;
}

// Of `candidates`, the one that EnumWindows reaches first.
HWND FirstInEnumerationOrder(const std::vector<HWND>& candidates) {
  std::vector<HWND> order;
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&order));
  for (HWND window : order)
    for (HWND candidate : candidates)
      if (window == candidate) return window;
  return nullptr;
}

// `count` characters of padding in front of the Editor's mark.
std::string Padded(int count, const std::string& rest) { return std::string(count, 'x') + rest; }
}  // namespace

class BrisvelSearchTest : public BrisvelTest {
 protected:
  void SetUp() override {
    BrisvelTest::SetUp();
    PlacePanel(kPanel);
  }
  HWND OpenListener() {
    HWND listener = host.scriptWindows.OpenListener();
    EXPECT_NE(listener, nullptr);
    Park(listener, kListenerParking);
    return listener;
  }
  HWND OpenEditor(const std::string& title, const Box& parking = kEditorParking) {
    HWND editor = host.scriptWindows.OpenEditor(title);
    EXPECT_NE(editor, nullptr);
    Park(editor, parking);
    return editor;
  }
};

TEST_F(BrisvelSearchTest, AnEditorIsAWindowWithDashMaxScriptInTheFirst253CharactersOfItsTitle) {
  struct Row {
    std::string title;
    bool moves;
  };
  const Row rows[] = {
      {"tile.ms - MAXScript", true},        {"- MAXScript", true},
      {"tile.ms- MAXScript", true},         {"tile.ms - MAXScript - saved", true},
      {"tile.ms - maxscript", false},       {"tile.ms - MAXSCRIPT", false},
      {"tile.ms -MAXScript", false},        {"tile.ms MAXScript", false},
      {Padded(241, " - MAXScript"), true},   // the mark ends at character 253
      {Padded(242, " - MAXScript"), false},  // its last letter is character 254
  };
  HWND listener = OpenListener();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.title);
    HWND editor = OpenEditor(row.title);
    Press(IDC_EDITOR_MAX);
    EXPECT_EQ(WindowBox(editor), row.moves ? kWholePanel : kEditorParking);
    EXPECT_EQ(WindowBox(listener), kListenerParking);
    host.scriptWindows.CloseEditor(editor);
  }
}

TEST_F(BrisvelSearchTest, TheListenerIsNoEditorAndIsFoundByItsWholeTitleOnly) {
  HWND listener = OpenListener();
  for (int button : kEditorButtons) {
    SCOPED_TRACE(button);
    Press(button);
    EXPECT_EQ(WindowBox(listener), kListenerParking);
  }
  // The whole title must match: a longer one is not the Listener's,
  SetWindowTextA(listener, "MAXScript Listener 2");
  Press(IDC_LISTENER_MAX);
  EXPECT_EQ(WindowBox(listener), kListenerParking);
  // and a window of another class with the Listener's title is not the Listener.
  host.scriptWindows.CloseListener();
  HWND impostor = OpenEditor("MAXScript Listener");
  Press(IDC_LISTENER_MAX);
  EXPECT_EQ(WindowBox(impostor), kEditorParking);
}

TEST_F(BrisvelSearchTest, OfTwoEditorsOnlyTheFirstInTheSystemsEnumerationMoves) {
  const Box otherParking = {{560, 180, 940, 480}};
  HWND a = OpenEditor("a.ms - MAXScript");
  HWND b = OpenEditor("b.ms - MAXScript", otherParking);
  std::vector<HWND> firsts;
  // Bringing each to the front in turn changes which one the enumeration reaches first.
  for (HWND front : {a, b}) {
    SetWindowPos(front, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Park(a, kEditorParking);
    Park(b, otherParking);
    HWND first = FirstInEnumerationOrder({a, b});
    ASSERT_NE(first, nullptr);
    firsts.push_back(first);
    Press(IDC_EDITOR_MAX);
    EXPECT_EQ(WindowBox(first), kWholePanel);
    EXPECT_EQ(WindowBox(first == a ? b : a), first == a ? otherParking : kEditorParking);
  }
  EXPECT_THAT(firsts, ::testing::UnorderedElementsAre(a, b)) << "the order never changed";
}

TEST_F(BrisvelSearchTest, AnEditorFoundByAnEarlierPressIsNotMovedOnceClosedOrRenamed) {
  HWND listener = OpenListener();
  HWND editor = OpenEditor("tile.ms - MAXScript");
  Press(IDC_EDITOR_TLEFT);
  ASSERT_EQ(WindowBox(editor), (Box{{20, 30, 420, 330}}));

  SetWindowTextA(editor, "tile.ms");
  Park(editor, kEditorParking);
  Press(IDC_EDITOR_MAX);
  EXPECT_EQ(WindowBox(editor), kEditorParking);

  host.scriptWindows.CloseEditor(editor);
  Press(IDC_EDITOR_MAX);
  EXPECT_EQ(WindowBox(listener), kListenerParking);
  HWND reopened = OpenEditor("tile.ms - MAXScript");
  Press(IDC_EDITOR_MAX);
  EXPECT_EQ(WindowBox(reopened), kWholePanel);
}

TEST_F(BrisvelSearchTest, WithoutAListenerItsButtonsMoveNothingAndTheEditorsStillWork) {
  HWND editor = OpenEditor("tile.ms - MAXScript");
  for (int button : kListenerButtons) {
    SCOPED_TRACE(button);
    Press(button);
    EXPECT_EQ(WindowBox(editor), kEditorParking);
  }
  Press(IDC_EDITOR_MAX);
  EXPECT_EQ(WindowBox(editor), kWholePanel);

  // A Listener opened later is found by the next press.
  HWND listener = OpenListener();
  Press(IDC_LISTENER_MAX);
  EXPECT_EQ(WindowBox(listener), kWholePanel);
}

TEST_F(BrisvelSearchTest, WithoutTheViewPanelNoButtonMovesAnything) {
  HWND listener = OpenListener();
  HWND editor = OpenEditor("tile.ms - MAXScript");
  ASSERT_TRUE(DestroyWindow(host.windows.ViewPanel()));
  for (const int* buttons : {kListenerButtons, kEditorButtons})
    for (int i = 0; i < 9; i++) {
      SCOPED_TRACE(buttons[i]);
      Press(buttons[i]);
      EXPECT_EQ(WindowBox(listener), kListenerParking);
      EXPECT_EQ(WindowBox(editor), kEditorParking);
    }
}

// With no main window there is no view panel either, even if a top-level window of the panel's
// class exists elsewhere.
TEST_F(BrisvelSearchTest, WithoutTheMainWindowNoButtonMovesAnything) {
  SetParent(page, nullptr);  // the panel outlives the main window
  ASSERT_TRUE(DestroyWindow(host.windows.Main()));
  ASSERT_EQ(FindWindowA("3DSMAX", nullptr), nullptr);
  HWND listener = OpenListener();
  HWND editor = OpenEditor("tile.ms - MAXScript");
  HWND strayPanel = CreateWindowExA(0, "ViewPanel", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300,
                                    nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(strayPanel, nullptr);
  Press(IDC_LISTENER_MAX);
  Press(IDC_EDITOR_MAX);
  EXPECT_EQ(WindowBox(listener), kListenerParking);
  EXPECT_EQ(WindowBox(editor), kEditorParking);
  DestroyWindow(strayPanel);
}
