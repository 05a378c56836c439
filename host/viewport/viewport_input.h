// What a user does with the mouse and the keyboard in a viewport window, as the window's own
// messages; each call returns once the window has handled them.
#pragma once

#include <windows.h>

#include <functional>

#include "viewport/viewport_panel.h"
#include "windows/host_windows.h"

// The mouse moves to (x, y), with the left button down or not.
void MoveMouseIn(HWND viewport, int x, int y, bool leftDown);
void PressLeftIn(HWND viewport, int x, int y);
void ReleaseLeftIn(HWND viewport, int x, int y);
// The right button pressed and released at (x, y), with the left one down or not.
void RightClickIn(HWND viewport, int x, int y, bool leftDown);
void PressEscapeIn(HWND viewport);

// A drag with the left button: the mouse comes to `from`, the button goes down there, the mouse
// moves to `to` in `steps` even steps (at least one, the last on `to`), `beforeRelease` runs
// (when given) and the button comes up at `to`.
void DragIn(HWND viewport, POINT from, POINT to, int steps,
            const std::function<void()>& beforeRelease = nullptr);

// Sizes the view panel so that each of its four viewports is width x height pixels. False when
// the windows did not take that size.
bool SizeViewports(HostWindows& windows, ViewportPanel& viewports, int width, int height);
