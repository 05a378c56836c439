// Viewports and snapping, implemented by the host.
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
      : snapType(SNAP_3D), strength(8), vertPriority(1), priority(1000), flags(0), plane(),
        bestWorld(), bestScreen(), bestDist(1000000) {}
};

class ViewExp {
 public:
  virtual ~ViewExp() {}
  virtual GraphicsWindow* getGW() = 0;
  // World units per pixel, times the host's viewport constant, at a world point.
  virtual float GetScreenScaleFactor(const Point3 worldPoint) = 0;
  // The world point for screen point `in` on the construction plane, snapped; `out` receives the
  // snapped screen point.
  virtual Point3 SnapPoint(const IPoint2& in, IPoint2& out, Matrix3* plane2d = nullptr,
                           DWORD flags = 0) = 0;
  virtual void SnapPreview(const IPoint2& in, IPoint2& out, Matrix3* plane2d = nullptr,
                           DWORD flags = 0) = 0;
};
