/*
 * Builds a main window with two child panels side by side and stacks modeless dialogs, the rollup
 * pages, down the right-hand one. The constructor makes the parent before its children, then sends
 * a size message whose handler gives both panels their real size. Adding or deleting a page
 * changes the page list and then restacks what it holds.
 */
#include "host_windows.h"

namespace {
const char kMainClass[] = "3DSMAX";
const char kViewPanelClass[] = "ViewPanel";
const char kCommandPanelClass[] = "HostCommandPanel";
const int kMainWidth = 1040;
const int kMainHeight = 800;
const int kCommandPanelWidth = 190;
const int kPageMargin = 4;

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: {
      RECT client;
      GetClientRect(window, &client);
      // The panels are looked up by class because this procedure has no HostWindows object; both
      // are null until the constructor has made them.
      HWND viewPanel = FindWindowExA(window, nullptr, kViewPanelClass, nullptr);
      HWND commandPanel = FindWindowExA(window, nullptr, kCommandPanelClass, nullptr);
      // The command panel keeps its width and the view takes the rest: a client area 1000 wide
      // gives a view of 810 and a panel starting at x = 810.
      int viewWidth = client.right - kCommandPanelWidth;
      if (viewPanel) MoveWindow(viewPanel, 0, 0, viewWidth, client.bottom, TRUE);
      if (commandPanel) MoveWindow(commandPanel, viewWidth, 0, kCommandPanelWidth, client.bottom, TRUE);
      return 0;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterHostClass(const char* name, WNDPROC proc, int background) {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  if (GetClassInfoExA(GetModuleHandleA(nullptr), name, &windowClass)) return;
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = proc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // A class brush made from a system colour is its index plus one, so that index 0 is not taken
  // for no brush.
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
  mainWindow = CreateWindowExA(0, kMainClass, "Stand-in Host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                               0, 0, kMainWidth, kMainHeight, nullptr, nullptr, instance, nullptr);
  viewPanel = CreateWindowExA(0, kViewPanelClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                              mainWindow, nullptr, instance, nullptr);
  commandPanel = CreateWindowExA(WS_EX_CONTROLPARENT, kCommandPanelClass, "",
                                 WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 10, 10, mainWindow,
                                 nullptr, instance, nullptr);
  SendMessageA(mainWindow, WM_SIZE, 0, 0);
  ShowWindow(mainWindow, SW_SHOWNOACTIVATE);
  UpdateWindow(mainWindow);
}

HostWindows::~HostWindows() {
  DeleteAllRollupPages();
  if (mainWindow) DestroyWindow(mainWindow);
}

HWND HostWindows::AddRollupPage(HINSTANCE instance, const char* dialogTemplate, DLGPROC dialogProc,
                                const char* title, LPARAM param) {
  // The title may be the plug-in's one string buffer, which the page's WM_INITDIALOG reuses:
  // it is copied before the page is made.
  std::string pageTitle = title ? title : "";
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
    // The entry leaves the list before its window goes, so a nested call for the same page during
    // destruction finds nothing. The iterator is invalid from here on, hence the return below.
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

void HostWindows::StackPages() {
  int y = kPageMargin;
  for (const RollupPage& page : pages) {
    RECT bounds;
    // These are screen coordinates, so only their difference, the height, is used. Pages 100 and
    // 60 high land at y = 4 and y = 108.
    GetWindowRect(page.window, &bounds);
    SetWindowPos(page.window, nullptr, kPageMargin, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    y += bounds.bottom - bounds.top + kPageMargin;
  }
}

void PumpMessages() {
  MSG message;
  // Returns once the queue is empty instead of waiting for more.
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}
