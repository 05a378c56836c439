/*
 * Shows four viewports as child windows of the view panel and selects scene nodes with the left
 * button. PaneProc either passes input to the mouse handler or tracks a press until its release,
 * where Release picks at a point or in a rectangle, updates the selection and redraws every
 * viewport. PanelProc sits in front of the panel's own procedure and calls Layout on a size
 * change. The window user data and the panel's property lead from a window back to these objects,
 * and the destructor undoes both the property and the replaced procedure.
 */
#include "viewport_panel.h"

#include <cstdlib>

namespace {
const char kViewportClass[] = "HostViewportWindow";
const char kPanelProperty[] = "HostViewportPanel";
const int kPaneGap = 2;     // pixels of the panel between two viewports
const int kClickSlack = 2;  // pixels a click may move between press and release

void RegisterViewportClass() {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  HINSTANCE instance = GetModuleHandleA(nullptr);
  // The class outlives a single panel object, so a later one uses the existing registration.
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

// Captured mouse messages can carry negative positions; the casts to short keep the sign, so
// 0xFFFF reads as -1.
POINT PointOf(LPARAM lParam) {
  POINT point = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
  return point;
}
}  // namespace

// Index 0 is top left, 1 top right, 2 bottom left and 3 bottom right. On a panel 300 high the top
// row is 149 high and the bottom row starts at 151, also 149 high.
ViewPanelPane ViewPanelPaneAt(int index, int panelWidth, int panelHeight) {
  int halfWidth = panelWidth / 2, halfHeight = panelHeight / 2;
  bool rightColumn = index % 2 == 1, bottomRow = index / 2 == 1;
  ViewPanelPane place;
  place.x = rightColumn ? halfWidth + kPaneGap / 2 : 0;
  place.y = bottomRow ? halfHeight + kPaneGap / 2 : 0;
  place.width = rightColumn ? panelWidth - place.x : halfWidth - kPaneGap / 2;
  place.height = bottomRow ? panelHeight - place.y : halfHeight - kPaneGap / 2;
  // Very small panels would give zero or negative sides; the viewports are kept at one pixel at
  // least.
  if (place.width < 1) place.width = 1;
  if (place.height < 1) place.height = 1;
  return place;
}

// The size is a placeholder until Layout fits the viewport to the panel.
ViewportPanel::Pane::Pane(ViewportPanel& owner, Scene& scene, ViewKind kind)
    : panel(owner), viewport(scene, kind, 1, 1) {}

ViewportPanel::ViewportPanel(HWND panelWindow, Scene& hostScene)
    : viewPanel(panelWindow), scene(hostScene) {
  RegisterViewportClass();
  HINSTANCE instance = GetModuleHandleA(nullptr);
  for (int i = 0; i < kViewportCount; i++) {
    panes[i] = std::make_unique<Pane>(*this, scene, kViewKinds[i]);
    Pane* pane = panes[i].get();
    pane->window =
        CreateWindowExA(0, kViewportClass, ViewLabel(kViewKinds[i]), WS_CHILD | WS_VISIBLE, 0, 0, 1,
                        1, viewPanel, nullptr, instance, nullptr);
    // Without a window the viewport still exists and is drawn, but nothing shows it.
    if (!pane->window) continue;
    // PaneProc takes its pane from this pointer and leaves messages to DefWindowProcA while it is
    // null.
    SetWindowLongPtrA(pane->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pane));
    SetWindowLongPtrA(pane->window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PaneProc));
    HostViewport* viewport = &pane->viewport;
    HWND window = pane->window;
    // The lambda holds the window handle by value, since the loop's local variables are gone when
    // it runs.
    viewport->pictureChanged = [window] { InvalidateRect(window, nullptr, FALSE); };
  }
  if (viewPanel) {
    // The panel lays the viewports out again whenever it changes size.
    SetPropA(viewPanel, kPanelProperty, reinterpret_cast<HANDLE>(this));
    // PanelProc needs both the property and this saved procedure: one to find the object, the
    // other to pass messages on.
    panelDefaultProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(viewPanel, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PanelProc)));
    // With this style the panel does not paint over the areas of its child windows.
    SetWindowLongPtrA(viewPanel, GWL_STYLE,
                      GetWindowLongPtrA(viewPanel, GWL_STYLE) | WS_CLIPCHILDREN);
  }
  // Sizes come first, so that RedrawAll draws pictures that fit their windows.
  Layout();
  RedrawAll(scene.time);
}

// The panel window can outlive this object, so it gets its own procedure back and loses the
// pointer to the object. Child windows go before the panes are freed, as their last messages still
// reach PaneProc.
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

// Only the pointer is kept; the caller owns the handler and must clear it here before destroying
// it.
void ViewportPanel::SetMouseHandler(ViewportMouseHandler* handler) {
  mouseHandler = handler;
  for (auto& pane : panes) pane->pressed = false;  // a selection drag under way is dropped
}

void ViewportPanel::Layout() {
  RECT client = {0, 0, 0, 0};
  if (viewPanel) GetClientRect(viewPanel, &client);
  for (int i = 0; i < kViewportCount; i++) {
    Pane& pane = *panes[i];
    ViewPanelPane place = ViewPanelPaneAt(i, client.right, client.bottom);
    if (pane.window) MoveWindow(pane.window, place.x, place.y, place.width, place.height, TRUE);
    // A picture is drawn again only when SetSize returns true.
    if (pane.viewport.SetSize(place.width, place.height)) pane.viewport.Redraw(scene.time);
  }
}

void ViewportPanel::Paint(Pane& pane) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(pane.window, &paint);
  const PixelCanvas& picture = pane.viewport.Picture();
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = picture.Width();
  // A negative height tells GDI that the first row of pixels is the top one.
  info.bmiHeader.biHeight = -picture.Height();  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  SetDIBitsToDevice(dc, 0, 0, picture.Width(), picture.Height(), 0, 0, 0, picture.Height(),
                    picture.Pixels(), &info, DIB_RGB_COLORS);
  EndPaint(pane.window, &paint);
}

// Within the slack on both axes the release is a click at the press point. Beyond it, the
// direction sets the kind of area: pressed at x 100, a release at 40 makes a crossing area, one at
// 160 a window. A straight vertical drag is a window too.
void ViewportPanel::Release(Pane& pane, POINT releasePoint) {
  POINT press = pane.pressPoint;
  PickArea area;
  area.points[0] = IPoint2(press.x, press.y);
  bool click = std::abs(releasePoint.x - press.x) <= kClickSlack &&
               std::abs(releasePoint.y - press.y) <= kClickSlack;
  if (click) {
    area.type = POINT_RGN;
  } else {
    area.type = RECT_RGN;
    area.points[1] = IPoint2(releasePoint.x, releasePoint.y);
    area.crossing = releasePoint.x < press.x;
  }
  SelectPicked(scene, pane.viewport.Pick(scene.time, area), click);
  // The callback comes before the redraw, so its changes to the scene are drawn as well.
  if (selectionChanged) selectionChanged();
  RedrawAll(scene.time);
}

LRESULT CALLBACK ViewportPanel::PaneProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Pane* pane = reinterpret_cast<Pane*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!pane) return DefWindowProcA(window, message, wParam, lParam);
  ViewportMouseHandler* handler = pane->panel.mouseHandler;
  // While a handler is set, input messages stop here whatever it returns; painting still goes on
  // below.
  if (handler && IsInputMessage(message)) {
    handler->ViewportMessage(pane->viewport, window, message, wParam, lParam);
    return 0;
  }
  switch (message) {
    case WM_PAINT: Paint(*pane); return 0;
    case WM_ERASEBKGND: return 1;  // the picture covers the whole window
    case WM_LBUTTONDOWN:
      pane->pressed = true;
      pane->pressPoint = PointOf(lParam);
      // Without the capture, a release outside the window would never arrive and the press would
      // stay open.
      SetCapture(window);
      return 0;
    case WM_LBUTTONUP: {
      if (!pane->pressed) return 0;
      // ReleaseCapture sends WM_CAPTURECHANGED back here before it returns; the press is closed by
      // then, and Release reads only its point.
      pane->pressed = false;
      ReleaseCapture();
      pane->panel.Release(*pane, PointOf(lParam));
      return 0;
    }
    // Another window has taken the mouse, so the pending press selects nothing.
    case WM_CAPTURECHANGED: pane->pressed = false; return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK ViewportPanel::PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ViewportPanel* panel = reinterpret_cast<ViewportPanel*>(GetPropA(window, kPanelProperty));
  if (!panel) return DefWindowProcA(window, message, wParam, lParam);
  LRESULT result = CallWindowProcA(panel->panelDefaultProc, window, message, wParam, lParam);
  // Handled after the call above, so the viewports are placed once the panel itself has processed
  // the change.
  if (message == WM_SIZE) panel->Layout();
  return result;
}
