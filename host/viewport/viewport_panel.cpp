/*
 * Hosts four child windows on the view panel, paints each from its viewport's picture and turns
 * their messages into navigation or selection. PaneProc offers a message to Navigate first, then
 * to the mouse handler, and selection gets what both leave. A left press records a point and
 * captures the mouse, moves stretch the drag rectangle, and the button coming up leads to Release,
 * which picks, selects and redraws. PanelProc follows the panel's size through Layout. Both
 * procedures find their objects through pointers stored on the windows, so the panel object has to
 * outlive its use by them.
 */
#include "viewport/viewport_panel.h"

#include <algorithm>
#include <cstdlib>

#include "viewport/viewport_navigation.h"

namespace {
const char kViewportClass[] = "HostViewportWindow";
const char kPanelProperty[] = "HostViewportPanel";
const int kPaneGap = 2;     // pixels of the panel between two viewports
const int kClickSlack = 2;  // pixels a click may move between press and release

void RegisterViewportClass() {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  HINSTANCE instance = GetModuleHandleA(nullptr);
  // A second panel in the same process finds the class registered already; registering the name
  // again would fail.
  if (GetClassInfoExA(instance, kViewportClass, &windowClass)) return;
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = DefWindowProcA;  // each window takes its own procedure at creation
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kViewportClass;
  RegisterClassExA(&windowClass);
}

// The messages that a mouse handler takes in place of selection.
bool IsInputMessage(UINT message) {
  switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_KEYDOWN:
    case WM_CAPTURECHANGED: return true;
    default: return false;
  }
}

// The halves are signed: with the mouse captured, a point 5 pixels left of the window arrives as
// 0xFFFB and must read as -5, not 65531.
POINT PointOf(LPARAM lParam) {
  POINT point = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
  return point;
}

bool IsButtonPress(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

bool BeyondClick(POINT press, POINT point) {
  return std::abs(point.x - press.x) > kClickSlack || std::abs(point.y - press.y) > kClickSlack;
}

// The rectangle of a selection drag: solid for a window, dotted for a crossing area.
void DrawDragRectangle(HDC dc, POINT from, POINT to, bool crossing) {
  HPEN pen = CreatePen(crossing ? PS_DOT : PS_SOLID, 1, RGB(255, 255, 255));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  int oldBackground = SetBkMode(dc, TRANSPARENT);
  // A drag may run in any direction, so the corners are sorted first. Rectangle leaves out its
  // right and bottom edges, hence the + 1.
  Rectangle(dc, std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x) + 1,
            std::max(from.y, to.y) + 1);
  SetBkMode(dc, oldBackground);
  SelectObject(dc, oldBrush);
  // The pen must be out of the device context before it can be deleted.
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}
}  // namespace

// The right column and bottom row take what remains, so an odd pixel goes to them: a panel 401
// wide gives a left viewport of 199, the gap at 199 and 200, and a right one of 200 starting at
// 201.
ViewPanelPane ViewPanelPaneAt(int index, int panelWidth, int panelHeight) {
  int halfWidth = panelWidth / 2, halfHeight = panelHeight / 2;
  bool rightColumn = index % 2 == 1, bottomRow = index / 2 == 1;
  ViewPanelPane place;
  place.x = rightColumn ? halfWidth + kPaneGap / 2 : 0;
  place.y = bottomRow ? halfHeight + kPaneGap / 2 : 0;
  place.width = rightColumn ? panelWidth - place.x : halfWidth - kPaneGap / 2;
  place.height = bottomRow ? panelHeight - place.y : halfHeight - kPaneGap / 2;
  // A panel of width 0 would otherwise give -1 here.
  if (place.width < 1) place.width = 1;
  if (place.height < 1) place.height = 1;
  return place;
}

ViewportPanel::Pane::Pane(ViewportPanel& owner, Scene& scene, ViewKind kind)
    : panel(owner), viewport(scene, kind, 1, 1) {}

ViewportPanel::ViewportPanel(HWND panelWindow, Scene& hostScene)
    : viewPanel(panelWindow), scene(hostScene) {
  RegisterViewportClass();
  HINSTANCE instance = GetModuleHandleA(nullptr);
  for (int i = 0; i < kViewportCount; i++) {
    // Each pane lives on the heap, so the address kept in its window's user data stays valid for
    // the life of the panel object.
    panes[i] = std::make_unique<Pane>(*this, scene, kViewKinds[i]);
    Pane* pane = panes[i].get();
    pane->window =
        CreateWindowExA(0, kViewportClass, ViewLabel(kViewKinds[i]), WS_CHILD | WS_VISIBLE, 0, 0, 1,
                        1, viewPanel, nullptr, instance, nullptr);
    // A pane whose window could not be created keeps its viewport, so Viewport(i) still works;
    // other methods test the window before using it.
    if (!pane->window) continue;
    // Messages sent during creation went to DefWindowProcA; from here on PaneProc can find its
    // pane.
    SetWindowLongPtrA(pane->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pane));
    SetWindowLongPtrA(pane->window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PaneProc));
    HostViewport* viewport = &pane->viewport;
    HWND window = pane->window;
    // Only marks the window for repainting; the drawing happens when WM_PAINT arrives.
    viewport->pictureChanged = [window] { InvalidateRect(window, nullptr, FALSE); };
  }
  if (viewPanel) {
    // The panel lays the viewports out again whenever it changes size.
    SetPropA(viewPanel, kPanelProperty, reinterpret_cast<HANDLE>(this));
    // The property is set before the procedure is swapped, since without it PanelProc would bypass
    // the panel's own procedure. That procedure is kept for PanelProc to call and for the
    // destructor to put back.
    panelDefaultProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(viewPanel, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PanelProc)));
    // Keeps the panel's own painting from running over the viewports.
    SetWindowLongPtrA(viewPanel, GWL_STYLE,
                      GetWindowLongPtrA(viewPanel, GWL_STYLE) | WS_CLIPCHILDREN);
  }
  Layout();
  RedrawAll(scene.time);
}

// The windows may already be gone along with their parent, hence the IsWindow tests. The child
// windows are destroyed while their panes still exist, because PaneProc receives messages during
// the destruction.
ViewportPanel::~ViewportPanel() {
  if (viewPanel && IsWindow(viewPanel)) {
    if (panelDefaultProc)
      SetWindowLongPtrA(viewPanel, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(panelDefaultProc));
    RemovePropA(viewPanel, kPanelProperty);
  }
  for (auto& pane : panes)
    if (pane && pane->window && IsWindow(pane->window)) DestroyWindow(pane->window);
}

void ViewportPanel::RedrawAll(TimeValue t) {
  for (auto& pane : panes) {
    pane->viewport.Redraw(t);
    if (pane->window) InvalidateRect(pane->window, nullptr, FALSE);
  }
}

// The handler is not owned: it must stay alive until another one or null is set here.
void ViewportPanel::SetMouseHandler(ViewportMouseHandler* handler) {
  mouseHandler = handler;
  for (auto& pane : panes) {  // a selection drag under way is dropped
    pane->pressed = false;
    pane->dragging = false;
  }
}

void ViewportPanel::Layout() {
  RECT client = {0, 0, 0, 0};
  if (viewPanel) GetClientRect(viewPanel, &client);
  for (int i = 0; i < kViewportCount; i++) {
    Pane& pane = *panes[i];
    ViewPanelPane place = ViewPanelPaneAt(i, client.right, client.bottom);
    if (pane.window) MoveWindow(pane.window, place.x, place.y, place.width, place.height, TRUE);
    if (pane.viewport.SetSize(place.width, place.height)) pane.viewport.Redraw(scene.time);
  }
}

void ViewportPanel::Paint(Pane& pane) {
  PAINTSTRUCT paint;
  // BeginPaint and EndPaint must pair up, or the window stays marked as needing paint and WM_PAINT
  // keeps coming.
  HDC dc = BeginPaint(pane.window, &paint);
  const PixelCanvas& picture = pane.viewport.Picture();
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = picture.Width();
  info.bmiHeader.biHeight = -picture.Height();  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  SetDIBitsToDevice(dc, 0, 0, picture.Width(), picture.Height(), 0, 0, 0, picture.Height(),
                    picture.Pixels(), &info, DIB_RGB_COLORS);
  // Drawn on the window over the picture, never into it, so the next paint without a drag removes
  // the rectangle.
  if (pane.dragging) DrawDragRectangle(dc, pane.pressPoint, pane.dragPoint, pane.dragCrossing);
  EndPaint(pane.window, &paint);
}

HWND ViewportPanel::WindowAt(POINT screen) const {
  HWND under = WindowFromPoint(screen);
  for (const std::unique_ptr<Pane>& pane : panes)
    if (pane->window == under) return under;
  return nullptr;
}

// Returning true ends the message's handling in PaneProc. Cases that break out of the switch have
// changed the view and go on to the redraw below; those that return directly skip it.
bool ViewportPanel::Navigate(Pane& pane, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEWHEEL: {
      POINT cursor = PointOf(lParam);  // on the screen
      // The wheel comes to the viewport with the focus; it zooms the one under the cursor.
      HWND under = pane.panel.WindowAt(cursor);
      // The receiving window finds itself under the cursor and handles the message, so it is
      // forwarded no further.
      if (under && under != pane.window) {
        SendMessageA(under, message, wParam, lParam);
        return true;
      }
      // Fine wheels send less than a notch at a time. Three turns of 50 add up to 150: one notch
      // of 120, with 30 kept. Division truncates toward zero, so -150 likewise gives -1 and keeps
      // -30.
      pane.wheelRest += GET_WHEEL_DELTA_WPARAM(wParam);
      int notches = pane.wheelRest / WHEEL_DELTA;
      pane.wheelRest -= notches * WHEEL_DELTA;
      ScreenToClient(pane.window, &cursor);
      ZoomViewportAt(pane.viewport, IPoint2(cursor.x, cursor.y), notches);
      break;
    }
    case WM_MBUTTONDOWN:
      pane.panning = true;
      pane.panPoint = PointOf(lParam);
      // Capture keeps the moves and the release coming when the cursor leaves the window.
      SetCapture(pane.window);
      return true;
    case WM_MOUSEMOVE: {
      if (!pane.panning) return false;
      if (!(wParam & MK_MBUTTON)) {  // the button came up where the window did not see it
        pane.panning = false;
        return false;
      }
      POINT point = PointOf(lParam);
      PanViewport(pane.viewport, point.x - pane.panPoint.x, point.y - pane.panPoint.y);
      // Each move pans by the distance since the previous one, not since the press.
      pane.panPoint = point;
      break;
    }
    case WM_MBUTTONUP:
      if (!pane.panning) return true;
      // Cleared before the capture is let go, because ReleaseCapture sends WM_CAPTURECHANGED at
      // once.
      pane.panning = false;
      if (GetCapture() == pane.window) ReleaseCapture();
      return true;
    default: return false;
  }
  pane.viewport.Redraw(pane.panel.scene.time);
  InvalidateRect(pane.window, nullptr, FALSE);
  return true;
}

// Only the end points decide between click and drag: from (10, 10), a release at (12, 8) is a
// click and one at (13, 10) a rectangle. A drag that returns to its start is therefore a click
// again.
void ViewportPanel::Release(Pane& pane, POINT releasePoint, bool crossing) {
  POINT press = pane.pressPoint;
  PickArea area;
  area.points[0] = IPoint2(press.x, press.y);
  bool click = !BeyondClick(press, releasePoint);
  if (click) {
    area.type = POINT_RGN;
  } else {
    area.type = RECT_RGN;
    area.points[1] = IPoint2(releasePoint.x, releasePoint.y);
    area.crossing = crossing;
  }
  SelectPicked(scene, pane.viewport.Pick(scene.time, area), click);
  // Runs before the redraw, so the new pictures also show what the callback changed in the scene.
  if (selectionChanged) selectionChanged();
  RedrawAll(scene.time);
}

LRESULT CALLBACK ViewportPanel::PaneProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Pane* pane = reinterpret_cast<Pane*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!pane) return DefWindowProcA(window, message, wParam, lParam);
  // A child window gets no keyboard focus from a click by itself, and key and wheel messages go to
  // the window with the focus.
  if (IsButtonPress(message) && GetFocus() != window) SetFocus(window);
  if (Navigate(*pane, message, wParam, lParam)) return 0;
  ViewportMouseHandler* handler = pane->panel.mouseHandler;
  if (handler && IsInputMessage(message) &&
      handler->ViewportMessage(pane->viewport, window, message, wParam, lParam))
    return 0;
  switch (message) {
    case WM_PAINT: Paint(*pane); return 0;
    case WM_ERASEBKGND: return 1;  // the picture covers the whole window
    case WM_LBUTTONDOWN:
      pane->pressed = true;
      pane->pressPoint = PointOf(lParam);
      SetCapture(window);
      return 0;
    case WM_MOUSEMOVE: {
      if (!pane->pressed) return 0;
      POINT point = PointOf(lParam);
      // Once begun, a drag keeps its rectangle even when the mouse comes back within the slack.
      bool dragging = pane->dragging || BeyondClick(pane->pressPoint, point);
      if (!dragging) return 0;
      pane->dragging = true;
      pane->dragPoint = point;
      pane->dragCrossing = (wParam & MK_CONTROL) != 0;
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    }
    case WM_LBUTTONUP: {
      // The press may have been dropped meanwhile, by a lost capture or by SetMouseHandler; then
      // nothing is selected.
      if (!pane->pressed) return 0;
      // Reset before ReleaseCapture, whose WM_CAPTURECHANGED re-enters this procedure; Release
      // needs only pressPoint, which stays.
      pane->pressed = false;
      pane->dragging = false;
      ReleaseCapture();
      pane->panel.Release(*pane, PointOf(lParam), (wParam & MK_CONTROL) != 0);
      return 0;
    }
    // Losing the capture to another window ends the gesture without selecting; a rectangle on show
    // is painted away.
    case WM_CAPTURECHANGED:
      pane->pressed = false;
      pane->panning = false;
      if (pane->dragging) InvalidateRect(window, nullptr, FALSE);
      pane->dragging = false;
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK ViewportPanel::PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ViewportPanel* panel = reinterpret_cast<ViewportPanel*>(GetPropA(window, kPanelProperty));
  if (!panel) return DefWindowProcA(window, message, wParam, lParam);
  // The panel's own procedure runs first, so Layout works after the panel has dealt with its new
  // size.
  LRESULT result = CallWindowProcA(panel->panelDefaultProc, window, message, wParam, lParam);
  if (message == WM_SIZE) panel->Layout();
  return result;
}
