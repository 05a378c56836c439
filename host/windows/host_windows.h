// The host's windows: the main window of class "3DSMAX", its "ViewPanel" child where the
// viewports sit, and the command panel beside it, which holds rollup pages as child dialogs.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct RollupPage {
  HWND window;
  std::string title;
  LPARAM param;  // what the page's WM_INITDIALOG received
};

// The host's name, in the main window's title and the caption of its messages.
extern const char kHostName[];  // "Stand-in Host"

// The width of the command panel at the main window's right, in pixels.
const int kCommandPanelWidth = 190;

class HostWindows {
 public:
  HostWindows();
  ~HostWindows();
  HostWindows(const HostWindows&) = delete;
  HostWindows& operator=(const HostWindows&) = delete;

  HWND Main() const { return mainWindow; }
  HWND ViewPanel() const { return viewPanel; }
  HWND CommandPanel() const { return commandPanel; }

  // Moves and sizes the main window so that the view panel's screen rectangle is `screenRect`
  // (coordinates may be negative, on a monitor left of or above the primary one). False when
  // the panel did not land there.
  bool PlaceViewPanel(const RECT& screenRect);

  // Creates `dialogTemplate` of `instance` as a visible child of the command panel, below the
  // pages already there, and hands `param` to its WM_INITDIALOG. Null when the dialog cannot be
  // created.
  HWND AddRollupPage(HINSTANCE instance, const char* dialogTemplate, DLGPROC dialogProc,
                     const char* title, LPARAM param);
  // Destroys a page of the command panel; false when `page` is not one.
  bool DeleteRollupPage(HWND page);
  void DeleteAllRollupPages();
  const std::vector<RollupPage>& Pages() const { return pages; }

 private:
  void StackPages();

  HWND mainWindow = nullptr;
  HWND viewPanel = nullptr;
  HWND commandPanel = nullptr;
  std::vector<RollupPage> pages;
};

// Answers WM_GETMINMAXINFO so that a top-level window keeps any size it is given: larger than
// the screen (a view panel or a tile spread over several monitors), or smaller than its caption
// would need (a tile of a narrow panel).
void LetWindowTakeAnySize(MINMAXINFO* info);

// Pumps the thread's pending messages, so that windows paint.
void PumpMessages();
