// The view panel's four viewports, Top, Front, Left and Perspective, as real child windows of the
// "ViewPanel" window, two by two in that order, each painted from its viewport's picture.
//
// The mouse selects as in the host: a click (a press and release within two pixels) picks the
// node under the cursor and selects it; a drag picks the rectangle it spans, shown while the
// button is down: a window (the nodes wholly inside it), or with Ctrl held at the release a
// crossing area (whatever it touches), in whichever direction it was dragged. Either replaces the
// selection and redraws the viewports. While a mouse handler is set (the create mode), the left
// and right buttons, the moves and the keyboard of the viewports are its instead. In either mode
// the wheel zooms the viewport under it and a drag with the middle button pans it
// (viewport_navigation.h); a press of any button gives the viewport the keyboard focus.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "viewport/viewport.h"

// Where viewport `index` (in the order of kViewKinds) lies on a view panel of panelWidth x
// panelHeight pixels: two by two, with a gap of a few pixels between them, each at least 1 x 1.
struct ViewPanelPane {
  int x, y, width, height;
};
ViewPanelPane ViewPanelPaneAt(int index, int panelWidth, int panelHeight);

// What takes the viewports' mouse in place of selection.
class ViewportMouseHandler {
 public:
  virtual ~ViewportMouseHandler() {}
  // A mouse button, mouse move, key or capture message of a viewport's window. False leaves the
  // message to selection, as if no handler were set.
  virtual bool ViewportMessage(HostViewport& viewport, HWND window, UINT message, WPARAM wParam,
                               LPARAM lParam) = 0;
};

class ViewportPanel {
 public:
  static const int kViewportCount = 4;

  ViewportPanel(HWND viewPanel, Scene& scene);
  ~ViewportPanel();
  ViewportPanel(const ViewportPanel&) = delete;
  ViewportPanel& operator=(const ViewportPanel&) = delete;

  // i in 0..kViewportCount - 1, in the order of kViewKinds.
  HostViewport& Viewport(int i) { return panes[i]->viewport; }
  HWND Window(int i) const { return panes[i]->window; }
  // The viewport window under a point of the screen; null where there is none.
  HWND WindowAt(POINT screen) const;

  // Draws every viewport anew at time t and repaints its window.
  void RedrawAll(TimeValue t);

  // The handler that takes the mouse from now on; null gives it back to selection.
  void SetMouseHandler(ViewportMouseHandler* handler);
  ViewportMouseHandler* MouseHandler() const { return mouseHandler; }
  // Called after a click or drag changed the selection.
  std::function<void()> selectionChanged;

 private:
  struct Pane {
    Pane(ViewportPanel& owner, Scene& scene, ViewKind kind);
    ViewportPanel& panel;
    HostViewport viewport;
    HWND window = nullptr;
    bool pressed = false;
    POINT pressPoint = {0, 0};
    bool dragging = false;  // the rectangle of a selection drag is shown
    bool dragCrossing = false;
    POINT dragPoint = {0, 0};
    bool panning = false;
    POINT panPoint = {0, 0};
    int wheelRest = 0;  // of a wheel turn smaller than a notch
  };
  static LRESULT CALLBACK PaneProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static void Paint(Pane& pane);
  // Handles the wheel and the middle button; false for every other message.
  static bool Navigate(Pane& pane, UINT message, WPARAM wParam, LPARAM lParam);
  void Release(Pane& pane, POINT releasePoint, bool crossing);
  // Places the panes on the panel's client area and fits their pictures to them.
  void Layout();

  HWND viewPanel;
  Scene& scene;
  WNDPROC panelDefaultProc = nullptr;
  ViewportMouseHandler* mouseHandler = nullptr;
  std::unique_ptr<Pane> panes[kViewportCount];
};
