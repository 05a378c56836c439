// Viewports and snapping, implemented by the host.
//
// The host's views. A viewport of W x H pixels shows one of four views at a zoom (world units
// per pixel, default 1):
//   top    orthographic, looking along -Z: world +X to the right, +Y up.
//   front  orthographic, looking along +Y: world +X to the right, +Z up.
//   left   orthographic, looking along +X: world +Y to the left, +Z up.
//   persp  perspective: the eye looks at the world origin from the direction (1, -1, 1), with the
//          world +Z axis upward on the screen and a horizontal field of view of 45 degrees; the
//          eye stands as far from the origin as makes one pixel there `zoom` world units, and
//          its near plane lies at a hundredth of that distance.
// In the orthographic views the world origin is at pixel (W / 2, H / 2) in integer division, one
// pixel is `zoom` world units, and a world point at (u, v) in the view plane (u to the right, v
// up) projects to (W / 2 + u / zoom, H / 2 - v / zoom). The perspective view puts the origin at
// the same pixel.
//
// The construction plane of a view is the view plane through the world origin (for persp, the
// plane through the origin facing the eye); its x axis points to the right and its y axis up on
// the screen.
#pragma once

#include "geometry.h"
#include "graphics.h"

// Snap types and flags.
const int SNAP_2D = 1;
const int SNAP_25D = 2;
const int SNAP_3D = 3;
const DWORD SNAP_IN_PLANE = 0x1;

// The snap record the host passes to every object's Snap: what is asked, and the best snap point
// found so far.
class SnapInfo {
 public:
  int snapType;       // SNAP_2D, SNAP_25D, SNAP_3D
  int strength;       // snap radius in pixels
  int vertPriority;   // priority of vertex snapping; lower is better, 0 or less: off
  int priority;       // best priority so far
  DWORD flags;        // SNAP_IN_PLANE
  Matrix3 plane;      // the construction plane (plane to world)
  Point3 bestWorld;   // best snap point so far, world coordinates
  Point2 bestScreen;  // its screen point
  int bestDist;       // its distance to the cursor, pixels
  SnapInfo()
      : snapType(SNAP_3D),
        strength(8),
        vertPriority(1),
        priority(1000),
        flags(0),
        plane(),
        bestWorld(),
        bestScreen(),
        bestDist(1000000) {}
};

// Extended display flags that the host hands to an object's SetExtendedDisplay.
const int EXT_DISP_NONE = 0;
const int EXT_DISP_ZOOM_EXT = 0x20;  // the host asks for boxes to zoom the views to

class ViewExp {
 public:
  virtual ~ViewExp() {}
  virtual GraphicsWindow* getGW() = 0;
  // 400 times the world size of one pixel at a world point: 400 x zoom in the orthographic
  // views; in persp it grows with the point's distance from the eye (a point on or behind the
  // near plane counts as on it). A helper that draws 0.005 x this factor world units per unit
  // keeps its drawn size whatever the zoom.
  virtual float GetScreenScaleFactor(const Point3 worldPoint) = 0;
  // The world point under screen point `in` on the construction plane, or on the xy plane of
  // `plane2d` (plane to world) when one is given and the view does not look along it. Grid and
  // object snapping are settings of the host, both off at start. With grid snapping on, the point
  // moves to the nearest grid point of that plane (grid spacing 10 world units unless set
  // otherwise). With object snapping on, the best snap point that the objects offer within the
  // snap strength (8 pixels unless set otherwise) comes first: every object's Snap is asked with a
  // record of vertex priority 1 on the construction plane and `flags` (SNAP_IN_PLANE keeps to
  // the plane). `out` receives the screen point of the result; `in` and `out` may be the same.
  virtual Point3 SnapPoint(const IPoint2& in, IPoint2& out, Matrix3* plane2d = nullptr,
                           DWORD flags = 0) = 0;
  // As SnapPoint, and marks the result on the viewport in UI_COLOR_SNAP_PREVIEW with a plus sign
  // that goes at the next preview or redraw.
  virtual void SnapPreview(const IPoint2& in, IPoint2& out, Matrix3* plane2d = nullptr,
                           DWORD flags = 0) = 0;
};
