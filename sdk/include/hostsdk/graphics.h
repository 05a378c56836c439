// Viewport drawing: the graphics window a viewport draws through, and hit regions for picking.
#pragma once

#include "export.h"
#include "geometry.h"
#include "types.h"

// Render-limit bits of GraphicsWindow::getRndLimits.
const DWORD GW_WIREFRAME = 0x1;
const DWORD GW_ILLUM = 0x2;
const DWORD GW_Z_BUFFER = 0x20;
const DWORD GW_PICK = 0x1000;

// Hit region types.
const int POINT_RGN = 1;
const int RECT_RGN = 2;
const int CIRCLE_RGN = 3;
const int FENCE_RGN = 4;

// A point region holds the cursor point in `pt`; a rectangle region its corners in `rect`;
// epsilon is the pick tolerance in pixels around the region.
class HitRegion {
 public:
  int type;
  int crossing;
  int epsilon;
  IPoint2 pt;
  RECT rect;
  HitRegion() : type(POINT_RGN), crossing(1), epsilon(0), pt(), rect{0, 0, 0, 0} {}
};

// Fills `region`: a point region around p[0], or a rectangle from p[0] to p[1] for RECT_RGN
// (and CIRCLE_RGN: centre p[0], point on the circle p[1]), with `epsilon` pixels of tolerance.
HOSTSDK_API void MakeHitRegion(HitRegion& region, int type, int crossing, int epsilon, IPoint2* p);

// Colour slots of GraphicsWindow::setColor.
enum ColorType { LINE_COLOR = 0, FILL_COLOR = 1, TEXT_COLOR = 2, CLEAR_COLOR = 3 };

// Marker shapes.
enum MarkerType {
  POINT_MRKR = 0,
  HOLLOW_BOX_MRKR = 1,
  PLUS_SIGN_MRKR = 2,
  ASTERISK_MRKR = 3,
  X_MRKR = 4,
  BIG_BOX_MRKR = 5,
  CIRCLE_MRKR = 6,
};

// Draws in a viewport, or, with GW_PICK in the render limits, tests what it would draw against
// the hit region and raises the hit code instead.
class GraphicsWindow {
 public:
  virtual ~GraphicsWindow() {}
  virtual void setTransform(const Matrix3& objectToWorld) = 0;
  virtual Matrix3 getTransform() = 0;
  virtual DWORD getRndLimits() = 0;
  virtual void setRndLimits(DWORD limits) = 0;
  virtual void setColor(ColorType which, float r, float g, float b) = 0;
  virtual void setColor(ColorType which, Point3 color) = 0;
  // Lines through `count` points in the current transform. rgb: per-point colours or null;
  // closed: also join the last point to the first; edgeFlags: per-segment visibility or null.
  virtual void polyline(int count, Point3* xyz, Point3* rgb, int closed, int* edgeFlags) = 0;
  virtual void text(Point3* xyz, const char* s) = 0;
  virtual void marker(Point3* xyz, MarkerType type) = 0;
  // Projects a point of the current transform to integer screen coordinates (z: depth).
  virtual void transPoint(const Point3* in, IPoint3* out) = 0;
  virtual void setHitRegion(HitRegion* region) = 0;
  virtual void clearHitCode() = 0;
  virtual BOOL checkHitCode() = 0;
};

// The host's user-interface colours by number (0: selection colour, ...).
HOSTSDK_API Point3 GetUIColor(int id);
