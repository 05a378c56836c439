// brisvel's utility: a panel of eighteen buttons that place the host's script windows.
#pragma once

#include "utility_panel.h"

class BrisvelUtility : public UtilityPanel {
 public:
  BrisvelUtility();

  // Places the Listener (a Listener button) or the Editor (an Editor button) on the button's tile
  // of the host's viewport area.
  void MoveToTile(int buttonId);

 protected:
  INT_PTR PageMessage(HWND page, UINT message, WPARAM wParam, LPARAM lParam) override;
};

extern BrisvelUtility brisvelUtility;
