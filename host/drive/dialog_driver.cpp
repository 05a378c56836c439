/*
 * Watches window creation and activation on one thread through a CBT hook and plays a queue of
 * steps against the dialogs it sees. CbtProc passes creations to OnCreate, which can refuse one,
 * and activations to OnActivate, which records a message box and then runs the next step or gives
 * a default answer. Steps are used strictly from the front, so they must be queued before the call
 * that shows the dialog and in the order the dialogs will appear.
 */
#include "drive/dialog_driver.h"

#include <string>

namespace {
// A hook procedure gets no pointer of the caller's, so CbtProc finds its driver here. The driver
// constructed last is the one that acts.
DialogDriver* activeDriver = nullptr;

bool IsDialogWindow(HWND window) {
  char className[16] = "";
  GetClassNameA(window, className, sizeof(className));
  return lstrcmpA(className, "#32770") == 0;
}

struct BoxContents {
  std::string text;
  std::string buttons;
  bool questionIcon = false;
  bool anyIcon = false;
  bool hasNo = false;
};

// Runs once for each child window; returning TRUE keeps the enumeration going. The longest static
// text is taken as the message, and visible buttons are joined by commas in enumeration order.
BOOL CALLBACK CollectChild(HWND child, LPARAM lParam) {
  BoxContents& contents = *reinterpret_cast<BoxContents*>(lParam);
  char className[32] = "";
  GetClassNameA(child, className, sizeof(className));
  char text[512] = "";
  GetWindowTextA(child, text, sizeof(text));
  LONG style = GetWindowLongA(child, GWL_STYLE);
  if (lstrcmpiA(className, "Static") == 0) {
    if ((style & SS_TYPEMASK) == SS_ICON) {
      contents.anyIcon = true;
      HICON icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
      // The system's stock icons are shared, so loading one again gives the same handle and
      // comparing handles is enough.
      if (icon && icon == LoadIcon(nullptr, IDI_QUESTION)) contents.questionIcon = true;
    } else if (text[0] && contents.text.size() < strlen(text)) {
      contents.text = text;
    }
  }
  if (lstrcmpiA(className, "Button") == 0 && (style & WS_VISIBLE)) {
    int id = GetDlgCtrlID(child);
    if (id == IDNO) contents.hasNo = true;
    if (!contents.buttons.empty()) contents.buttons += ",";
    contents.buttons += text;
  }
  return TRUE;
}

BoxContents ReadBox(HWND dialog) {
  BoxContents contents;
  EnumChildWindows(dialog, CollectChild, reinterpret_cast<LPARAM>(&contents));
  return contents;
}

// A message box is a dialog whose dialog procedure is user32's own. (The procedure is asked for
// in its Unicode form, which user32's is; the narrow form may hand out a thunk.)
bool IsMessageBox(HWND dialog) {
  LONG_PTR procedure = GetWindowLongPtrW(dialog, DWLP_DLGPROC);
  HMODULE owner = nullptr;
  // The flags make the call take an address inside the module instead of a name, and leave the
  // module's reference count alone, so nothing has to be freed.
  if (!procedure || !GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                            GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                        reinterpret_cast<LPCSTR>(procedure), &owner))
    return false;
  return owner == GetModuleHandleA("user32.dll");
}
}  // namespace

void PressDialogButton(HWND dialog, int buttonId) {
  HWND button = GetDlgItem(dialog, buttonId);
  // Posted, not sent: OnActivate calls this from inside the hook, while the dialog is still being
  // activated. The command waits in the queue until the dialog's message loop fetches it.
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
               reinterpret_cast<LPARAM>(button));
}

DialogDriver::DialogDriver(HostCallRecorder& hostRecorder, HWND hostMainWindow)
    : recorder(hostRecorder), mainWindow(hostMainWindow) {
  activeDriver = this;
  // The hook covers only the calling thread, so a driver must be constructed on the thread that
  // shows the dialogs.
  hook = SetWindowsHookExA(WH_CBT, CbtProc, nullptr, GetCurrentThreadId());
}

DialogDriver::~DialogDriver() {
  if (hook) UnhookWindowsHookEx(hook);
  // Another driver may have taken over since; its registration must survive this one's end.
  if (activeDriver == this) activeDriver = nullptr;
}

void DialogDriver::Press(int buttonId) {
  actions.push_back(Step{false, [buttonId](HWND dialog) { PressDialogButton(dialog, buttonId); }});
}

// The null action is never called, because OnActivate leaves steps with failCreation in the queue.
void DialogDriver::FailNext() { actions.push_back(Step{true, nullptr}); }

void DialogDriver::Then(Action action) { actions.push_back(Step{false, action}); }

LRESULT CALLBACK DialogDriver::CbtProc(int code, WPARAM wParam, LPARAM lParam) {
  DialogDriver* driver = activeDriver;
  if (driver && code == HCBT_CREATEWND && driver->OnCreate(reinterpret_cast<HWND>(wParam)))
    return 1;  // refuse the creation
  if (driver && code == HCBT_ACTIVATE) driver->OnActivate(reinterpret_cast<HWND>(wParam));
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

bool DialogDriver::OnCreate(HWND window) {
  // Only the front step counts: a refusal queued behind a Press waits for its turn, and windows
  // that are not dialogs do not use it up.
  if (actions.empty() || !actions.front().failCreation || !IsDialogWindow(window)) return false;
  actions.pop_front();
  handledCount++;
  recorder.Record("DialogRefused");
  return true;
}

void DialogDriver::OnActivate(HWND window) {
  // A dialog is activated again whenever it regains the focus; without this set each return would
  // consume another step.
  if (!IsDialogWindow(window) || handled.count(window)) return;
  handled.insert(window);
  handledCount++;
  RecordIfMessageBox(window);
  if (!actions.empty() && !actions.front().failCreation) {
    // Copied and removed before it runs, since the action may itself show a dialog and come back
    // here, or queue more steps.
    Action action = actions.front().action;
    actions.pop_front();
    action(window);
    return;
  }
  BoxContents contents = ReadBox(window);
  // A box with Yes, No and Cancel gets No; one with OK and Cancel gets Cancel.
  PressDialogButton(window,
                    contents.hasNo ? IDNO : (GetDlgItem(window, IDCANCEL) ? IDCANCEL : IDOK));
}

void DialogDriver::RecordIfMessageBox(HWND dialog) {
  if (!IsMessageBox(dialog)) return;
  BoxContents contents = ReadBox(dialog);
  char caption[256] = "";
  GetWindowTextA(dialog, caption, sizeof(caption));
  HWND owner = GetWindow(dialog, GW_OWNER);
  recorder.Record("MessageBox", "text=%s caption=%s buttons=%s icon=%s owner=%s",
                  contents.text.c_str(), caption, contents.buttons.c_str(),
                  contents.questionIcon ? "question" : (contents.anyIcon ? "other" : "none"),
                  owner == mainWindow ? "main" : (owner ? "other" : "none"));
}
