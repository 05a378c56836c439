#include "app/app_status_bar.h"

#include <commctrl.h>

#include <cstring>

namespace {
const int kProgressPartWidth = 220;  // pixels, at the right end of the bar
const int kPromptPart = 0;
const int kProgressPart = 1;

// Takes the key presses waiting for any window of this thread; true when Escape was among them.
bool EscapeWasPressed() {
  bool escape = false;
  MSG message;
  while (PeekMessageA(&message, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE))
    if (message.wParam == VK_ESCAPE) escape = true;
  return escape;
}
}  // namespace

AppStatusBar::AppStatusBar(HWND mainWindow) {
  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  HINSTANCE instance = GetModuleHandleA(nullptr);
  bar = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0,
                        mainWindow, nullptr, instance, nullptr);
  if (!bar) return;
  progress = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | PBS_SMOOTH, 0, 0, 0, 0, bar,
                             nullptr, instance, nullptr);
  if (progress) SendMessageA(progress, PBM_SETRANGE32, 0, 100);
  Layout();
}

AppStatusBar::~AppStatusBar() {
  if (bar && IsWindow(bar)) DestroyWindow(bar);  // the progress bar with it
}

int AppStatusBar::Layout() {
  if (!bar) return 0;
  SendMessageA(bar, WM_SIZE, 0, 0);  // the bar places itself along its parent's bottom
  RECT client;
  GetClientRect(bar, &client);
  int parts[2] = {client.right - kProgressPartWidth, -1};
  if (parts[0] < 0) parts[0] = 0;
  SendMessageA(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
  PlaceProgressBar();
  RECT bounds;
  GetWindowRect(bar, &bounds);
  return bounds.bottom - bounds.top;
}

void AppStatusBar::PlaceProgressBar() {
  RECT part;
  if (!progress || !SendMessageA(bar, SB_GETRECT, kProgressPart, reinterpret_cast<LPARAM>(&part)))
    return;
  InflateRect(&part, -2, -2);
  MoveWindow(progress, part.left, part.top, part.right - part.left, part.bottom - part.top, TRUE);
}

void AppStatusBar::SetPrompt(const std::string& text) {
  if (bar) SendMessageA(bar, SB_SETTEXTA, kPromptPart, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string AppStatusBar::Prompt() const {
  if (!bar) return "";
  // As long as the part's text is: a message naming a long path must come back whole.
  const size_t length = LOWORD(SendMessageA(bar, SB_GETTEXTLENGTHA, kPromptPart, 0));
  std::string text(length + 1, '\0');
  SendMessageA(bar, SB_GETTEXTA, kPromptPart, reinterpret_cast<LPARAM>(&text[0]));
  text.resize(strlen(text.c_str()));
  return text;
}

void AppStatusBar::ShowProgress(const char* title) {
  if (!shown) promptBeforeProgress = Prompt();
  shown = true;
  // The title may be a plug-in's one string buffer: the bar copies it at once.
  SetPrompt(std::string(title ? title : "") + " (Esc cancels)");
  EscapeWasPressed();  // keys pressed before the command began are not its cancel
  if (!progress) return;
  SendMessageA(progress, PBM_SETPOS, 0, 0);
  ShowWindow(progress, SW_SHOWNA);
  UpdateWindow(bar);
  UpdateWindow(progress);
}

bool AppStatusBar::UpdateProgress(int percent) {
  if (progress) {
    SendMessageA(progress, PBM_SETPOS, percent < 0 ? 0 : (percent > 100 ? 100 : percent), 0);
    UpdateWindow(progress);
  }
  return EscapeWasPressed();
}

void AppStatusBar::HideProgress() {
  if (!shown) return;
  shown = false;
  if (progress) ShowWindow(progress, SW_HIDE);
  SetPrompt(promptBeforeProgress);
}

int AppStatusBar::ProgressValue() const {
  return progress ? (int)SendMessageA(progress, PBM_GETPOS, 0, 0) : 0;
}
