/*
 * Drives a viewport by sending mouse and key messages straight to its window procedure, so the
 * real cursor and keys are not moved. Button state travels in wParam, positions as client
 * coordinates in lParam. DragIn builds a whole gesture from the single-message helpers, and
 * SizeViewports resizes the panel and then checks what the viewports made of it.
 */
#include "viewport/viewport_input.h"

void MoveMouseIn(HWND viewport, int x, int y, bool leftDown) {
  SendMessageA(viewport, WM_MOUSEMOVE, leftDown ? MK_LBUTTON : 0, MAKELPARAM(x, y));
}

void PressLeftIn(HWND viewport, int x, int y) {
  SendMessageA(viewport, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
}

void ReleaseLeftIn(HWND viewport, int x, int y) {
  SendMessageA(viewport, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

void RightClickIn(HWND viewport, int x, int y, bool leftDown) {
  WPARAM left = leftDown ? MK_LBUTTON : 0;
  SendMessageA(viewport, WM_RBUTTONDOWN, left | MK_RBUTTON, MAKELPARAM(x, y));
  SendMessageA(viewport, WM_RBUTTONUP, left, MAKELPARAM(x, y));
}

void PressEscapeIn(HWND viewport) {
  SendMessageA(viewport, WM_KEYDOWN, VK_ESCAPE, 1);
  // Bits 30 and 31 mark a key that was down and is now coming up; the low word is a repeat count
  // of 1.
  SendMessageA(viewport, WM_KEYUP, VK_ESCAPE, 0xC0000001);
}

void DragIn(HWND viewport, POINT from, POINT to, int steps,
            const std::function<void()>& beforeRelease) {
  if (steps < 1) steps = 1;
  MoveMouseIn(viewport, from.x, from.y, false);
  PressLeftIn(viewport, from.x, from.y);
  for (int i = 1; i <= steps; i++) {
    // Multiplying before dividing puts the last step exactly on `to`: from 10 to 20 in 3 steps
    // gives 13, 16 and 20.
    int x = from.x + (to.x - from.x) * i / steps;
    int y = from.y + (to.y - from.y) * i / steps;
    MoveMouseIn(viewport, x, y, true);
  }
  if (beforeRelease) beforeRelease();
  ReleaseLeftIn(viewport, to.x, to.y);
}

bool SizeViewports(HostWindows& windows, ViewportPanel& viewports, int width, int height) {
  RECT panel, first, second, third;
  if (!GetWindowRect(windows.ViewPanel(), &panel) || !GetWindowRect(viewports.Window(0), &first) ||
      !GetWindowRect(viewports.Window(1), &second) || !GetWindowRect(viewports.Window(2), &third))
    return false;
  // Two viewports side by side and one above the other, with the panel's gap between them as it
  // lies now.
  int gapAcross = second.left - first.right, gapDown = third.top - first.bottom;
  RECT wanted = {panel.left, panel.top, panel.left + 2 * width + gapAcross,
                 panel.top + 2 * height + gapDown};
  if (!windows.PlaceViewPanel(wanted)) return false;
  for (int i = 0; i < ViewportPanel::kViewportCount; i++) {
    // The projections are read back because placing the panel does not by itself prove the
    // viewports' size.
    const ViewProjection& view = viewports.Viewport(i).Projection();
    if (view.Width() != width || view.Height() != height) return false;
  }
  return true;
}
