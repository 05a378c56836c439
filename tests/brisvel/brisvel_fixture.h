// The fixture of brisvel's tests: the real brisvel.dlu opened in the stand-in host's Utilities
// panel, beside the host's own script windows, whose screen rectangles the tests compare.
#pragma once

#include <array>
#include <string>

#include "host_test.h"
#include "tile_cases.h"

// The screen rectangle of a window, as GetWindowRect gives it; all -1 when it has none.
Box WindowBox(HWND window);
RECT ToRect(const Box& box);

class BrisvelTest : public HostTest {
 protected:
  // Where the tests put the script windows before a press, apart from every tile they expect.
  static constexpr Box kListenerParking = {{150, 120, 470, 360}};
  static constexpr Box kEditorParking = {{520, 140, 900, 440}};

  void SetUp() override;

  // Clicks a button of brisvel's panel, as a user would.
  void Press(int buttonId);
  // Places the host's view panel at `panel` on the screen.
  void PlacePanel(const Box& panel);
  // Moves a script window to `box`.
  static void Park(HWND window, const Box& box);

  HWND page = nullptr;
};
