/*
 * Drives dialog controls in two ways: by messages sent straight to the control or its dialog, and
 * by input injected into the system. The sent messages are handled before the call returns and
 * need no focus. Injected input arrives through the thread's queue, so ClickOnScreen pumps
 * messages itself, while PressKeysOnScreen leaves that to its caller.
 */
#include "drive/ui_input.h"

#include <vector>

void ClickControl(HWND dialog, int controlId) {
  HWND control = GetDlgItem(dialog, controlId);
  if (control) SendMessageA(control, BM_CLICK, 0, 0);
}

void SendButtonCommand(HWND dialog, int buttonId) {
  // Sent even when the dialog has no such button; the handle in lParam is then null.
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, buttonId)));
}

void ChooseComboItem(HWND dialog, int comboId, int index) {
  HWND combo = GetDlgItem(dialog, comboId);
  if (!combo) return;
  SendMessageA(combo, CB_SETCURSEL, (WPARAM)index, 0);
  // CB_SETCURSEL changes the selection without notifying the parent, so the dialog would not learn
  // of the choice without this message.
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(comboId, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo));
}

void TypeIntoEdit(HWND dialog, int editId, const std::string& text) {
  HWND edit = GetDlgItem(dialog, editId);
  if (!edit) return;
  SetWindowTextA(edit, text.c_str());
  // Enter goes directly to the edit box's window procedure, past any dialog keyboard handling in a
  // message loop.
  SendMessageA(edit, WM_CHAR, VK_RETURN, 0);
}

// Text beyond 1023 bytes is cut off, and a missing control gives "".
std::string ControlText(HWND dialog, int controlId) {
  char text[1024] = "";
  GetDlgItemTextA(dialog, controlId, text, sizeof(text));
  return text;
}

namespace {
// Lets the system deliver injected input and the windows handle it.
void PumpInput() {
  // Injected input arrives with a delay, so one empty queue does not mean that all is done: six
  // rounds with short sleeps give it time.
  for (int i = 0; i < 6; i++) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    Sleep(10);
  }
}

INPUT MouseInput(DWORD flags) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  return input;
}
}  // namespace

void ClickOnScreen(HWND window, int x, int y, const std::function<void()>& handleMessages) {
  // When PumpInput is chosen, the expression makes a temporary std::function, which this reference
  // keeps alive to the end of the function.
  const std::function<void()>& pump = handleMessages ? handleMessages : PumpInput;
  POINT point = {x, y};
  ClientToScreen(window, &point);
  SetCursorPos(point.x, point.y);
  // The window handles the move before the button goes down, as it would with a real mouse.
  pump();
  INPUT inputs[] = {MouseInput(MOUSEEVENTF_LEFTDOWN), MouseInput(MOUSEEVENTF_LEFTUP)};
  SendInput(2, inputs, sizeof(INPUT));
  pump();
}

void PressKeysOnScreen(std::initializer_list<WORD> keys) {
  std::vector<INPUT> inputs;
  for (WORD key : keys) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    inputs.push_back(input);
  }
  // Walks backwards, stepping before each read because end() is past the last key. Control and 'A'
  // give four events: Control down, A down, A up, Control up.
  for (auto it = keys.end(); it != keys.begin();) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = *--it;
    input.ki.dwFlags = KEYEVENTF_KEYUP;
    inputs.push_back(input);
  }
  // One call for the whole chord keeps other input from slipping in between its keys.
  SendInput((UINT)inputs.size(), inputs.data(), sizeof(INPUT));
}
