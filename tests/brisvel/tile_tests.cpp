// The eighteen buttons of brisvel's panel: each puts its own script window on its tile of the
// view panel, wherever the panel lies on the screen, and leaves the other window where it was.
#include <gtest/gtest.h>

#include "brisvel/resource.h"
#include "brisvel_test.h"

namespace {
struct TileRow {
  Box panel;
  int listenerButton;
  int editorButton;
  Box tile;
};

// 101 x 80 at the origin: the halves are 50 wide, so pixel column 100 is in neither.
const Box kNarrowPanel = {{0, 0, 101, 80}};
// 1200 x 900 on a monitor left of and above the primary one.
const Box kLeftMonitorPanel = {{-1280, -200, -80, 700}};
// 301 x 151 ending at the origin: the halves truncate the sizes, not the midpoints.
const Box kOddNegativePanel = {{-301, -151, 0, 0}};
// 600 x 301: the last row is in neither half.
const Box kOddHeightPanel = {{100, 50, 700, 351}};
// 2560 x 1200 over two monitors, larger than the screen.
const Box kTwoMonitorPanel = {{-1280, -100, 1280, 1100}};

const TileRow kTileRows[] = {
    {kNarrowPanel, IDC_LISTENER_TLEFT, IDC_EDITOR_TLEFT, {{0, 0, 50, 40}}},
    {kNarrowPanel, IDC_LISTENER_TOP, IDC_EDITOR_TOP, {{0, 0, 101, 40}}},
    {kNarrowPanel, IDC_LISTENER_TRIGHT, IDC_EDITOR_TRIGHT, {{50, 0, 100, 40}}},
    {kNarrowPanel, IDC_LISTENER_LEFT, IDC_EDITOR_LEFT, {{0, 0, 50, 80}}},
    {kNarrowPanel, IDC_LISTENER_MAX, IDC_EDITOR_MAX, {{0, 0, 101, 80}}},
    {kNarrowPanel, IDC_LISTENER_RIGHT, IDC_EDITOR_RIGHT, {{50, 0, 100, 80}}},
    {kNarrowPanel, IDC_LISTENER_BLEFT, IDC_EDITOR_BLEFT, {{0, 40, 50, 80}}},
    {kNarrowPanel, IDC_LISTENER_BOTTOM, IDC_EDITOR_BOTTOM, {{0, 40, 101, 80}}},
    {kNarrowPanel, IDC_LISTENER_BRIGHT, IDC_EDITOR_BRIGHT, {{50, 40, 100, 80}}},

    {kLeftMonitorPanel, IDC_LISTENER_TLEFT, IDC_EDITOR_TLEFT, {{-1280, -200, -680, 250}}},
    {kLeftMonitorPanel, IDC_LISTENER_TOP, IDC_EDITOR_TOP, {{-1280, -200, -80, 250}}},
    {kLeftMonitorPanel, IDC_LISTENER_TRIGHT, IDC_EDITOR_TRIGHT, {{-680, -200, -80, 250}}},
    {kLeftMonitorPanel, IDC_LISTENER_LEFT, IDC_EDITOR_LEFT, {{-1280, -200, -680, 700}}},
    {kLeftMonitorPanel, IDC_LISTENER_MAX, IDC_EDITOR_MAX, {{-1280, -200, -80, 700}}},
    {kLeftMonitorPanel, IDC_LISTENER_RIGHT, IDC_EDITOR_RIGHT, {{-680, -200, -80, 700}}},
    {kLeftMonitorPanel, IDC_LISTENER_BLEFT, IDC_EDITOR_BLEFT, {{-1280, 250, -680, 700}}},
    {kLeftMonitorPanel, IDC_LISTENER_BOTTOM, IDC_EDITOR_BOTTOM, {{-1280, 250, -80, 700}}},
    {kLeftMonitorPanel, IDC_LISTENER_BRIGHT, IDC_EDITOR_BRIGHT, {{-680, 250, -80, 700}}},

    {kOddNegativePanel, IDC_LISTENER_TRIGHT, IDC_EDITOR_TRIGHT, {{-151, -151, -1, -76}}},
    {kOddNegativePanel, IDC_LISTENER_BLEFT, IDC_EDITOR_BLEFT, {{-301, -76, -151, -1}}},
    {kOddNegativePanel, IDC_LISTENER_BRIGHT, IDC_EDITOR_BRIGHT, {{-151, -76, -1, -1}}},
    {kOddNegativePanel, IDC_LISTENER_MAX, IDC_EDITOR_MAX, {{-301, -151, 0, 0}}},

    {kOddHeightPanel, IDC_LISTENER_LEFT, IDC_EDITOR_LEFT, {{100, 50, 400, 351}}},
    {kOddHeightPanel, IDC_LISTENER_TOP, IDC_EDITOR_TOP, {{100, 50, 700, 200}}},
    {kOddHeightPanel, IDC_LISTENER_BOTTOM, IDC_EDITOR_BOTTOM, {{100, 200, 700, 350}}},
    {kOddHeightPanel, IDC_LISTENER_BRIGHT, IDC_EDITOR_BRIGHT, {{400, 200, 700, 350}}},

    {kTwoMonitorPanel, IDC_LISTENER_MAX, IDC_EDITOR_MAX, {{-1280, -100, 1280, 1100}}},
    {kTwoMonitorPanel, IDC_LISTENER_RIGHT, IDC_EDITOR_RIGHT, {{0, -100, 1280, 1100}}},
};
}  // namespace

class BrisvelTileTest : public BrisvelTest {
 protected:
  void SetUp() override {
    BrisvelTest::SetUp();
    listener = host.scriptWindows.OpenListener();
    editor = host.scriptWindows.OpenEditor("tile.ms - MAXScript");
    ASSERT_NE(listener, nullptr);
    ASSERT_NE(editor, nullptr);
  }
  HWND listener = nullptr;
  HWND editor = nullptr;
};

// Every row is pressed in both groups; the panel moves between rows, so each press also shows
// that the panel is looked up afresh.
TEST_F(BrisvelTileTest, EachButtonPutsItsWindowOnItsTileAndLeavesTheOtherWindow) {
  for (const TileRow& row : kTileRows) {
    SCOPED_TRACE(::testing::Message() << "panel " << ::testing::PrintToString(row.panel));
    PlacePanel(row.panel);

    SCOPED_TRACE(::testing::Message() << "Listener button " << row.listenerButton);
    Park(listener, kListenerParking);
    Park(editor, kEditorParking);
    Press(row.listenerButton);
    EXPECT_EQ(WindowBox(listener), row.tile);
    EXPECT_EQ(WindowBox(editor), kEditorParking);

    SCOPED_TRACE(::testing::Message() << "Editor button " << row.editorButton);
    Park(listener, kListenerParking);
    Park(editor, kEditorParking);
    Press(row.editorButton);
    EXPECT_EQ(WindowBox(editor), row.tile);
    EXPECT_EQ(WindowBox(listener), kListenerParking);
  }
}
