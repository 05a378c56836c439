#include "drive/ui_input.h"

void ClickControl(HWND dialog, int controlId) {
  HWND control = GetDlgItem(dialog, controlId);
  if (control) SendMessageA(control, BM_CLICK, 0, 0);
}

void SendButtonCommand(HWND dialog, int buttonId) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, buttonId)));
}

void ChooseComboItem(HWND dialog, int comboId, int index) {
  HWND combo = GetDlgItem(dialog, comboId);
  if (!combo) return;
  SendMessageA(combo, CB_SETCURSEL, (WPARAM)index, 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(comboId, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo));
}

void TypeIntoEdit(HWND dialog, int editId, const std::string& text) {
  HWND edit = GetDlgItem(dialog, editId);
  if (!edit) return;
  SetWindowTextA(edit, text.c_str());
  SendMessageA(edit, WM_CHAR, VK_RETURN, 0);
}

std::string ControlText(HWND dialog, int controlId) {
  char text[1024] = "";
  GetDlgItemTextA(dialog, controlId, text, sizeof(text));
  return text;
}
