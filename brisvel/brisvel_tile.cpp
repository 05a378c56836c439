// The operation behind the panel's eighteen tile buttons: finds the host's windows afresh on every
// press and moves the Listener or the Editor onto the button's tile of the view panel.
#include <windows.h>

#include <cstring>

#include "brisvel_tiles.h"
#include "brisvel_utility.h"

namespace {
const char kMainWindowClass[] = "3DSMAX";
const char kViewPanelClass[] = "ViewPanel";
const char kListenerClass[] = "#32770";
const char kListenerTitle[] = "MAXScript Listener";
const char kEditorTitleMark[] = "- MAXScript";

// GetWindowTextA copies at most count - 1 characters and a NUL, so Editor titles are compared on
// their first 253 characters.
const int kTitleBufferSize = 256;
const int kTitleCharsRequested = 254;

// The Editor that the last search found; each press clears it before it searches, so that a
// window found by an earlier press is never moved once it has closed or been renamed.
HWND editorWindow = nullptr;

// EnumWindows callback (its LPARAM is not read): the first top-level window whose title holds
// "- MAXScript", case-sensitively, becomes the Editor and ends the enumeration.
BOOL CALLBACK FindEditorWindow(HWND window, LPARAM) {
  char title[kTitleBufferSize] = "";
  GetWindowTextA(window, title, kTitleCharsRequested);
  if (!strstr(title, kEditorTitleMark)) return TRUE;
  editorWindow = window;
  return FALSE;
}
}  // namespace

void BrisvelUtility::MoveToTile(int buttonId) {
  HWND mainWindow = FindWindowA(kMainWindowClass, nullptr);
  HWND listener = FindWindowA(kListenerClass, kListenerTitle);
  // With no main window FindWindowExA would search the top-level windows instead: ask only a
  // main window for its view panel.
  HWND viewPanel =
      mainWindow ? FindWindowExA(mainWindow, nullptr, kViewPanelClass, nullptr) : nullptr;
  editorWindow = nullptr;
  EnumWindows(FindEditorWindow, 0);

  BrisvelScriptWindow target;
  const BrisvelTile* tile = BrisvelTileOfButton(buttonId, target);
  if (!tile) return;
  // Without the main window, its view panel or the panel's rectangle the tiles are undefined:
  // the press then moves nothing.
  RECT panel;
  if (!viewPanel || !GetWindowRect(viewPanel, &panel)) return;
  BrisvelPlacement placement;
  BrisvelRect reference = {panel.left, panel.top, panel.right, panel.bottom};
  if (BrisvelTilePlace(*tile, reference, placement) != BrisvelTileResult::kOk) return;
  HWND window = target == BrisvelScriptWindow::kListener ? listener : editorWindow;
  if (!window) return;  // that script window is not open
  MoveWindow(window, placement.x, placement.y, placement.width, placement.height, TRUE);
}
