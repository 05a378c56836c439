// Move mode: a press on an object in a viewport, and a drag, moves the selection in that view's
// plane (its construction plane through the object's pivot: x and y in Top, x and z in Front, y
// and z in Left, the screen's plane in Perspective). A press on an object not selected selects
// it alone first. With the viewport's grid snap on, the pressed object's pivot lands on the
// grid, along the world axes that lie in the plane. A right click, Escape or the mouse taken
// away mid-drag puts the selection back. A press on no object, and every other message, is left
// to selection.
#pragma once

#include <functional>
#include <vector>

#include "scene/scene.h"
#include "viewport/viewport_panel.h"

class HostMoveMode : public ViewportMouseHandler {
 public:
  HostMoveMode(Scene& scene, ViewportPanel& viewports) : scene(scene), viewports(viewports) {}
  ~HostMoveMode() override { End(); }
  HostMoveMode(const HostMoveMode&) = delete;
  HostMoveMode& operator=(const HostMoveMode&) = delete;

  // Takes the viewports' mouse (from create mode too, which the caller ends first).
  void Start();
  // Gives the viewports' mouse back to selection, if move mode still has it.
  void End();
  bool IsOn() const { return viewports.MouseHandler() == this; }
  bool IsDragging() const { return dragging; }

  bool ViewportMessage(HostViewport& viewport, HWND window, UINT message, WPARAM wParam,
                       LPARAM lParam) override;

  // Called after a press selected an object, and after a drag moved the selection by `offset`.
  std::function<void()> selectionChanged;
  std::function<void(const Point3& offset)> moved;

 private:
  bool Press(HostViewport& viewport, HWND window, IPoint2 cursor);
  void Drag(HostViewport& viewport, IPoint2 cursor);
  void Cancel();
  void Place(const Point3& offset);

  Scene& scene;
  ViewportPanel& viewports;
  bool dragging = false;
  HWND dragWindow = nullptr;
  Matrix3 plane;        // plane to world, through the pressed object's pivot
  Point3 pressPoint;    // world point under the press, on the plane
  Point3 pressedPivot;  // the pressed object's position before the drag
  Point3 offset;        // of the drag so far
  std::vector<HostNode*> nodes;
  std::vector<Matrix3> startTMs;
};
