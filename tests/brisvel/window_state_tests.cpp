// What a press does to a script window in a state of its own: a minimised Listener is still
// moved onto its tile, and the moved window is asked to repaint at once, before any message of
// the host's loop has run.
#include <gtest/gtest.h>

#include "brisvel/resource.h"
#include "brisvel_fixture.h"
#include "tile_cases.h"

namespace {
class BrisvelWindowStateTest : public BrisvelTest {
 protected:
  void SetUp() override {
    BrisvelTest::SetUp();
    listener = host.scriptWindows.OpenListener();
    ASSERT_NE(listener, nullptr);
    PlacePanel(kOddHeightPanel);
  }
  // Runs the messages that are waiting, so that the window has nothing left to paint.
  static void Settle(HWND window) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    UpdateWindow(window);
  }
  HWND listener = nullptr;
};
}  // namespace

TEST_F(BrisvelWindowStateTest, AMinimisedListenerIsMovedToo) {
  Park(listener, kListenerParking);
  ShowWindow(listener, SW_MINIMIZE);
  Settle(listener);
  ASSERT_TRUE(IsIconic(listener));
  const Box minimised = WindowBox(listener);
  Press(IDC_LISTENER_BRIGHT);
  EXPECT_NE(WindowBox(listener), minimised) << "the press moved the minimised window";
}

TEST_F(BrisvelWindowStateTest, TheMovedWindowIsRepaintedWithoutWaitingForTheLoop) {
  Park(listener, kListenerParking);
  Settle(listener);
  RECT pending;
  ASSERT_FALSE(GetUpdateRect(listener, &pending, FALSE)) << "nothing to paint before the press";
  // The whole panel is larger than the parked window: the move uncovers new client area, which
  // only a move that repaints marks for painting.
  Press(IDC_LISTENER_MAX);
  EXPECT_EQ(WindowBox(listener), kOddHeightPanel);
  EXPECT_TRUE(GetUpdateRect(listener, &pending, FALSE)) << "the move asked for a repaint";
}
