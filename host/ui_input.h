// What a user does to a dialog's controls, done synchronously: each call returns after the
// dialog procedure has handled the resulting messages.
#pragma once

#include <windows.h>

#include <string>

// Clicks a push button or check box (a check box changes its state first).
void ClickControl(HWND dialog, int controlId);
// Replaces the text of an edit box and presses Enter in it.
void TypeIntoEdit(HWND dialog, int editId, const std::string& text);
// The text a control shows.
std::string ControlText(HWND dialog, int controlId);
