// The eighteen buttons of brisvel's panel: each puts its own script window on its tile of the
// view panel, wherever the panel lies on the screen, and leaves the other window where it was.
#include <gtest/gtest.h>

#include "brisvel/resource.h"
#include "brisvel_fixture.h"
#include "tile_cases.h"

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
