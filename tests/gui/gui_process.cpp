/*
 * Starts plughost.exe with its output going to files, then finds and drives its windows from
 * outside. The constructor fills the process handles that the waits and the destructor work on;
 * with a null hProcess each of them returns at once. Windows are found by polling, and messages go
 * out with a time limit, so a hung program fails a test rather than stopping it.
 */
#include "gui_process.h"

#include <commctrl.h>
#include <dlgs.h>

#include "files/file_names.h"
#include "process/child_process.h"

namespace {
const DWORD kSendTimeoutMs = 10000;

// The handle can be inherited because the child gets it as its standard output or error.
// CREATE_ALWAYS empties a file left by an earlier run, and a test may read the file while the
// child holds it.
HANDLE InheritableFile(const std::string& path) {
  SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
  return CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

struct WindowSearch {
  DWORD processId;
  const char* windowClass;
  const std::string* title;
  HWND found;
};

// Returning TRUE lets EnumWindows go on and FALSE ends it, so `found` keeps the first match.
BOOL CALLBACK MatchWindow(HWND window, LPARAM lParam) {
  WindowSearch& search = *reinterpret_cast<WindowSearch*>(lParam);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  char className[64] = "", title[512] = "";
  GetClassNameA(window, className, sizeof(className));
  GetWindowTextA(window, title, sizeof(title));
  if (owner != search.processId || lstrcmpA(className, search.windowClass) != 0 ||
      *search.title != title || !IsWindowVisible(window))
    return TRUE;
  search.found = window;
  return FALSE;
}
}  // namespace

GuiProcess::GuiProcess(const std::string& arguments, const std::string& outputPath,
                       const std::string& errorPath) {
  HANDLE output = InheritableFile(outputPath);
  HANDLE errors = InheritableFile(errorPath);
  // Wide, as a user's shell starts it, so that names outside the ANSI code page arrive whole.
  ChildProcessStart start;
  start.folder = ExecutableFolder();
  start.commandLine = "\"" + start.folder + "\\plughost.exe\" " + arguments;
  DWORD startError = 0;
  StartChildProcess(start, {GetStdHandle(STD_INPUT_HANDLE), output, errors}, process, startError);
  if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
  if (errors != INVALID_HANDLE_VALUE) CloseHandle(errors);
}

GuiProcess::~GuiProcess() {
  if (!process.hProcess) return;
  // A wait of 0 ms only asks whether the process still runs.
  if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process.hProcess, 99);
    WaitForSingleObject(process.hProcess, 5000);
  }
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
}

HWND GuiProcess::WaitForWindow(const char* windowClass, const std::string& title,
                               DWORD timeoutMs) const {
  if (!process.hProcess) return nullptr;
  DWORD start = GetTickCount();
  do {
    WindowSearch search = {process.dwProcessId, windowClass, &title, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
    // This wait is also the pause between two searches, so a process that ends cuts the polling
    // short.
    if (WaitForSingleObject(process.hProcess, 50) != WAIT_TIMEOUT) return nullptr;  // it ended
  } while (GetTickCount() - start < timeoutMs);
  return nullptr;
}

int GuiProcess::WaitForExit(DWORD timeoutMs) {
  if (!process.hProcess) return -1;
  if (WaitForSingleObject(process.hProcess, timeoutMs) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 99);
    WaitForSingleObject(process.hProcess, 5000);
    return -1;
  }
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  return (int)code;
}

// The result tells whether the window handled the message; its answer is dropped.
bool SendTo(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, kSendTimeoutMs,
                             &result) != 0;
}

bool ChooseInFileDialog(HWND dialog, const std::string& path, DWORD timeoutMs) {
  // cmb13 is the name box of the system's file dialogs.
  if (!SendTo(GetDlgItem(dialog, cmb13), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str())))
    return false;
  // Posted, so that the loop below does the waiting, with the caller's time limit.
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  for (DWORD start = GetTickCount(); IsWindow(dialog) && GetTickCount() - start < timeoutMs;)
    Sleep(20);
  return !IsWindow(dialog);
}

bool ClickTab(HWND tabStrip, int index) {
  const int kStep = 6;  // pixels: narrower than any tab
  RECT strip;
  if (!GetClientRect(tabStrip, &strip)) return false;
  // The selection is read before each click, so a tab already shown gets none; the read after the
  // loop judges the last click.
  for (int x = 2; x < strip.right; x += kStep) {
    if (SendMessageA(tabStrip, TCM_GETCURSEL, 0, 0) == index) return true;
    SendTo(tabStrip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, strip.bottom / 2));
    SendTo(tabStrip, WM_LBUTTONUP, 0, MAKELPARAM(x, strip.bottom / 2));
  }
  return SendMessageA(tabStrip, TCM_GETCURSEL, 0, 0) == index;
}
