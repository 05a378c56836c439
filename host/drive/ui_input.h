// What a user does to a dialog's controls, done synchronously: each call returns after the
// dialog procedure has handled the resulting messages.
#pragma once

#include <windows.h>

#include <string>

// Clicks a push button or check box (a check box changes its state first).
void ClickControl(HWND dialog, int controlId);
// Sends `dialog` the command a push button sends when clicked, without the button's own pressing
// and repainting (for timing what the dialog does with it).
void SendButtonCommand(HWND dialog, int buttonId);
// Picks item `index` of a drop-down list as a user does: the box shows the item and tells its
// dialog (CBN_SELCHANGE).
void ChooseComboItem(HWND dialog, int comboId, int index);
// Replaces the text of an edit box and presses Enter in it.
void TypeIntoEdit(HWND dialog, int editId, const std::string& text);
// The text a control shows.
std::string ControlText(HWND dialog, int controlId);
