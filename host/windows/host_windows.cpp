/*
 * Builds the host's main window with its two child panels, and keeps the list of rollup pages
 * shown in the command panel. The window procedure lays the panels out on every WM_SIZE, finding
 * them by class name, so it needs no link to the HostWindows object. Placing the view panel relies
 * on that: the main window is moved, the panel follows, and its new rectangle is measured. Pages
 * are restacked from the list after each one is added or deleted.
 */
#include "windows/host_windows.h"

const char kHostName[] = "Stand-in Host";

namespace {
const char kMainClass[] = "3DSMAX";
const char kViewPanelClass[] = "ViewPanel";
const char kCommandPanelClass[] = "HostCommandPanel";
const int kMainWidth = 1040;
const int kMainHeight = 800;
const int kPageMargin = 4;
// The largest window side the host allows: room for several monitors side by side. Windows
// may also be as small as asked, down to nothing, as a narrow tile needs.
const int kLargestWindowSide = 16384;

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: {
      RECT client;
      GetClientRect(window, &client);
      HWND viewPanel = FindWindowExA(window, nullptr, kViewPanelClass, nullptr);
      HWND commandPanel = FindWindowExA(window, nullptr, kCommandPanelClass, nullptr);
      // The command panel keeps its fixed width and the views take the rest: a client area 1000
      // pixels wide gives them 810 and puts the command panel at x = 810.
      int viewWidth = client.right - kCommandPanelWidth;
      if (viewPanel) MoveWindow(viewPanel, 0, 0, viewWidth, client.bottom, TRUE);
      if (commandPanel)
        MoveWindow(commandPanel, viewWidth, 0, kCommandPanelWidth, client.bottom, TRUE);
      return 0;
    }
    case WM_GETMINMAXINFO: LetWindowTakeAnySize(reinterpret_cast<MINMAXINFO*>(lParam)); return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// A class can be registered only once per module, so a second HostWindows finds it here and leaves
// it as it is.
void RegisterHostClass(const char* name, WNDPROC proc, int background) {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  if (GetClassInfoExA(GetModuleHandleA(nullptr), name, &windowClass)) return;
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = proc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // Windows takes a system colour as its index plus one here, so that index 0 is not read as no
  // brush.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(background + 1);
  windowClass.lpszClassName = name;
  RegisterClassExA(&windowClass);
}
}  // namespace

HostWindows::HostWindows() {
  RegisterHostClass(kMainClass, MainProc, COLOR_APPWORKSPACE);
  RegisterHostClass(kViewPanelClass, DefWindowProcA, COLOR_3DDKSHADOW);
  RegisterHostClass(kCommandPanelClass, DefWindowProcA, COLOR_BTNFACE);
  HINSTANCE instance = GetModuleHandleA(nullptr);
  mainWindow = CreateWindowExA(0, kMainClass, kHostName, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0,
                               0, kMainWidth, kMainHeight, nullptr, nullptr, instance, nullptr);
  viewPanel = CreateWindowExA(0, kViewPanelClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                              mainWindow, nullptr, instance, nullptr);
  commandPanel = CreateWindowExA(WS_EX_CONTROLPARENT, kCommandPanelClass, "",
                                 WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 10, 10, mainWindow,
                                 nullptr, instance, nullptr);
  // Lays out the two children, still 10 by 10, before the window is shown. The zero size does no
  // harm, as MainProc reads the client area itself.
  SendMessageA(mainWindow, WM_SIZE, 0, 0);
  ShowWindow(mainWindow, SW_SHOWNOACTIVATE);
  UpdateWindow(mainWindow);
}

HostWindows::~HostWindows() {
  DeleteAllRollupPages();
  if (mainWindow) DestroyWindow(mainWindow);
}

bool HostWindows::PlaceViewPanel(const RECT& screenRect) {
  // The main window's frame and what lies beside the panel are measured, not assumed: move the
  // main window by where the panel is off, then check where it landed. A second round mends a
  // first move that the window's minimum size cut short.
  for (int round = 0; round < 2; round++) {
    RECT panel, main;
    if (!GetWindowRect(viewPanel, &panel) || !GetWindowRect(mainWindow, &main)) return false;
    if (EqualRect(&panel, &screenRect)) return true;
    // With the main window at 0, the panel at 8 and -1920 wanted, the window goes to 0 + (-1920 -
    // 8) = -1928.
    int left = main.left + (screenRect.left - panel.left);
    int top = main.top + (screenRect.top - panel.top);
    // The frame and command panel keep their share: a 1040 wide window whose panel is 834 grows to
    // 1206 for a panel of 1000.
    int width = (main.right - main.left) + (screenRect.right - screenRect.left) -
                (panel.right - panel.left);
    int height = (main.bottom - main.top) + (screenRect.bottom - screenRect.top) -
                 (panel.bottom - panel.top);
    MoveWindow(mainWindow, left, top, width, height, TRUE);
  }
  RECT placed;
  return GetWindowRect(viewPanel, &placed) && EqualRect(&placed, &screenRect);
}

HWND HostWindows::AddRollupPage(HINSTANCE instance, const char* dialogTemplate, DLGPROC dialogProc,
                                const char* title, LPARAM param) {
  // The title may be the plug-in's one string buffer, which the page's WM_INITDIALOG reuses:
  // it is copied before the page is made.
  std::string pageTitle = title ? title : "";
  // WM_INITDIALOG runs inside this call, when the page is not yet in the list.
  HWND page = CreateDialogParamA(instance, dialogTemplate, commandPanel, dialogProc, param);
  if (!page) return nullptr;
  pages.push_back(RollupPage{page, pageTitle, param});
  ShowWindow(page, SW_SHOW);
  StackPages();
  return page;
}

bool HostWindows::DeleteRollupPage(HWND page) {
  for (auto it = pages.begin(); it != pages.end(); ++it) {
    if (it->window != page) continue;
    // The page leaves the list before its window is destroyed, so a call back from its WM_DESTROY
    // finds it gone and cannot delete it twice.
    pages.erase(it);
    DestroyWindow(page);
    StackPages();
    return true;
  }
  return false;
}

void HostWindows::DeleteAllRollupPages() {
  while (!pages.empty()) DeleteRollupPage(pages.back().window);
}

// Only the height is taken from the screen rectangle; positions are in the command panel's client
// area. Pages 100 and 50 high land at y = 4 and y = 108.
void HostWindows::StackPages() {
  int y = kPageMargin;
  for (const RollupPage& page : pages) {
    RECT bounds;
    GetWindowRect(page.window, &bounds);
    SetWindowPos(page.window, nullptr, kPageMargin, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    y += bounds.bottom - bounds.top + kPageMargin;
  }
}

void LetWindowTakeAnySize(MINMAXINFO* info) {
  if (!info) return;
  info->ptMinTrackSize.x = 0;
  info->ptMinTrackSize.y = 0;
  info->ptMaxTrackSize.x = kLargestWindowSide;
  info->ptMaxTrackSize.y = kLargestWindowSide;
}

// Returns as soon as the queue is empty, without waiting for further messages.
void PumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}
