// brisvel's utility: a panel of eighteen buttons that place the host's script windows.
#pragma once

#include "utility_plugin.h"

class BrisvelUtility : public UtilityPlugin {
 public:
  BrisvelUtility();

  // Places the Listener (a Listener button) or the Editor (an Editor button) on the button's tile
  // of the host's view panel. Every press looks up the host's main window, its view panel, the
  // Listener and the Editor afresh; it moves nothing when the window to move is not open, or
  // when there is no main window, no view panel or no rectangle of it. Defined in
  // brisvel_tile.cpp.
  void MoveToTile(int buttonId);

 protected:
  INT_PTR PageMessage(HWND page, UINT message, WPARAM wParam, LPARAM lParam) override;
};

extern BrisvelUtility brisvelUtility;
