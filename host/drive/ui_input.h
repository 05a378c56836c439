// What a user does to a dialog's controls, done synchronously: each call returns after the
// dialog procedure has handled the resulting messages.
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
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

// Real input, as the system delivers a user's: the cursor goes to point (x, y) of `window`'s
// client area and the left button is pressed and released there. The window must be on screen
// and not covered there. `handleMessages` is the program's own message loop over what waits
// (it runs after the move and after the click); without one the messages are dispatched plainly.
void ClickOnScreen(HWND window, int x, int y,
                   const std::function<void()>& handleMessages = nullptr);
// The keys pressed in order and released in reverse order, as a chord (VK_CONTROL, 'A'), through
// the system's input to whatever window has the keyboard. The messages wait in the thread's
// queue for the program's own message loop, which may translate shortcuts.
void PressKeysOnScreen(std::initializer_list<WORD> keys);
