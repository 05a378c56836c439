/*
 * Moves the selected nodes with the mouse. Press records the start transforms and the point
 * pressed, Drag works out the whole offset since the press, and Place applies it to the start
 * transforms. Since no step builds on the one before, rounding does not add up over a long drag,
 * and Cancel restores the start by placing with a zero offset.
 */
#include "panels/move_mode.h"

#include <cmath>

namespace {
IPoint2 CursorOf(LPARAM lParam) { return IPoint2((short)LOWORD(lParam), (short)HIWORD(lParam)); }

// The node a click there would select: the one drawn last of those hit.
HostNode* NodeUnder(HostViewport& viewport, TimeValue t, IPoint2 cursor) {
  PickArea area;
  area.type = POINT_RGN;
  area.points[0] = cursor;
  std::vector<HostNode*> hits = viewport.Pick(t, area);
  return hits.empty() ? nullptr : hits.back();
}
}  // namespace

void HostMoveMode::Start() {
  if (IsOn()) return;
  viewports.SetMouseHandler(this);
}

void HostMoveMode::End() {
  Cancel();
  if (IsOn()) viewports.SetMouseHandler(nullptr);
}

bool HostMoveMode::ViewportMessage(HostViewport& viewport, HWND window, UINT message, WPARAM wParam,
                                   LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN: return Press(viewport, window, CursorOf(lParam));
    case WM_MOUSEMOVE:
      if (!dragging) return false;
      if (!(wParam & MK_LBUTTON)) return true;  // the release comes
      Drag(viewport, CursorOf(lParam));
      return true;
    case WM_LBUTTONUP: {
      if (!dragging) return false;
      // The release may be at a point no move reported, so it is placed as well. A click that ends
      // with a zero offset reports no move.
      Drag(viewport, CursorOf(lParam));
      dragging = false;
      if (GetCapture() == dragWindow) ReleaseCapture();
      dragWindow = nullptr;
      if (offset != Point3() && moved) moved(offset);
      return true;
    }
    case WM_RBUTTONDOWN:
    case WM_KEYDOWN:
      if (!dragging || (message == WM_KEYDOWN && wParam != VK_ESCAPE)) return false;
      Cancel();
      return true;
    case WM_CAPTURECHANGED:
      // Our own release gives the capture back after `dragging` went false.
      if (dragging && (HWND)lParam != dragWindow) Cancel();
      return dragging;
    default: return false;
  }
}

bool HostMoveMode::Press(HostViewport& viewport, HWND window, IPoint2 cursor) {
  HostNode* pressed = NodeUnder(viewport, scene.time, cursor);
  if (!pressed) return false;  // a click or a drag of selection
  if (!scene.IsSelected(pressed)) {
    scene.ClearSelection();
    scene.Select(pressed);
    if (selectionChanged) selectionChanged();
  }
  pressedPivot = pressed->GetNodeTM(scene.time, nullptr).GetTrans();
  plane = viewport.Projection().ConstructionPlane();
  plane.SetTrans(pressedPivot);
  // Without a point on the plane no drag can start, but the press is still used up and the
  // selection it made stands.
  if (!viewport.Projection().PlanePoint(cursor.x, cursor.y, plane, pressPoint)) return true;
  // A copy, so each node keeps the same index as its start transform even if the scene's selection
  // changes during the drag.
  nodes = scene.Selection();
  startTMs.clear();
  for (HostNode* node : nodes) startTMs.push_back(node->GetNodeTM(scene.time, nullptr));
  offset = Point3();
  dragging = true;
  dragWindow = window;
  SetCapture(window);
  return true;
}

void HostMoveMode::Drag(HostViewport& viewport, IPoint2 cursor) {
  Point3 world;
  if (!viewport.Projection().PlanePoint(cursor.x, cursor.y, plane, world)) return;
  Point3 pivot = pressedPivot + (world - pressPoint);
  const ViewportSnapSettings& snap = viewport.snapSettings;
  // Rounds the pivot only along world axes that lie in the plane. In Top the normal is z, so x and
  // y are rounded and z stays: with spacing 10, a pivot at x = 12 dragged by 5 gives 17, lands on
  // 20, and the offset is 8. All selected nodes move by that offset, so the others keep their
  // distances and may lie off the grid.
  if (snap.gridSnap && snap.gridSpacing > 0) {
    Point3 normal = Normalize(plane.GetRow(2));
    for (int axis = 0; axis < 3; axis++)
      if (std::fabs(normal[axis]) < 1e-6f)
        pivot[axis] = std::round(pivot[axis] / snap.gridSpacing) * snap.gridSpacing;
  }
  Place(pivot - pressedPivot);
}

void HostMoveMode::Cancel() {
  if (!dragging) return;
  // Set before the capture is released, so the resulting WM_CAPTURECHANGED does not cancel again.
  dragging = false;
  Place(Point3());
  HWND window = dragWindow;
  dragWindow = nullptr;
  if (window && GetCapture() == window) ReleaseCapture();
}

void HostMoveMode::Place(const Point3& by) {
  offset = by;
  for (size_t i = 0; i < nodes.size(); i++) {
    if (nodes[i]->IsDeleted()) continue;
    Matrix3 tm = startTMs[i];
    // Only the position changes; rotation and scale stay those of the start.
    tm.SetTrans(startTMs[i].GetTrans() + by);
    nodes[i]->PlaceNodeTM(tm);
  }
  viewports.RedrawAll(scene.time);
}
