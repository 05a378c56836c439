// Viewport drawing: the graphics window a viewport draws through, hit regions for picking, and
// the host's user-interface colours.
//
// Screen coordinates are pixels of the viewport: x grows to the right from 0 at the left edge,
// y grows downward from 0 at the top edge. A screen point of a world point is its projection
// rounded to the nearest pixel (halves round up).
#pragma once

#include "export.h"
#include "geometry.h"
#include "types.h"

// Render-limit bits of GraphicsWindow::getRndLimits.
//   GW_WIREFRAME  the viewport draws wire lines (the stand-in host draws nothing else).
//   GW_ILLUM      lighting; kept and handed back, wire lines are never lit.
//   GW_Z_BUFFER   depth test: a pixel is drawn only where nothing nearer was drawn with the bit
//                 set, and it then hides what comes later behind it. Without the bit a primitive
//                 is drawn over everything and leaves the depths as they were.
//   GW_PICK       pick mode: nothing is drawn; every primitive is tested against the hit region.
// The host starts every node's Display, HitTest and Snap with these limits set to
// GW_WIREFRAME | GW_ILLUM | GW_Z_BUFFER, the identity transform, and the node's wire colour as
// line and text colour.
const DWORD GW_WIREFRAME = 0x1;
const DWORD GW_ILLUM = 0x2;
const DWORD GW_Z_BUFFER = 0x20;
const DWORD GW_PICK = 0x1000;

// Hit region types.
const int POINT_RGN = 1;
const int RECT_RGN = 2;
const int CIRCLE_RGN = 3;
const int FENCE_RGN = 4;  // declared for the host's fence selection; the stand-in host has none

// A region of the screen that picking tests primitives against, grown on every side by
// `epsilon` pixels (the pick tolerance):
//   POINT_RGN   the square of pixels within epsilon of `pt` in x and in y.
//   RECT_RGN    `rect`, corners included, grown by epsilon (left <= right, top <= bottom).
//   CIRCLE_RGN  the pixels within radius + epsilon of the centre `pt`; `rect` is its bounding
//               square before the growth.
// Any other type is a region that nothing touches.
// `crossing` says what hits an area (rectangle or circle): non-zero, any primitive that touches
// it; zero (a window region), only a primitive that lies wholly inside it. A point region is
// hit by whatever touches it, whatever `crossing` says.
class HitRegion {
 public:
  int type;
  int crossing;
  int epsilon;
  IPoint2 pt;
  RECT rect;
  int radius;
  HitRegion() : type(POINT_RGN), crossing(1), epsilon(0), pt(), rect{0, 0, 0, 0}, radius(0) {}
};

// Fills `region` from the screen points p: a point region at p[0]; a rectangle with the corners
// p[0] and p[1] in any order; a circle with the centre p[0] through p[1] (the radius is the
// distance rounded to the nearest pixel). A negative epsilon counts as 0. With p null the region
// keeps its points at (0, 0).
HOSTSDK_API void MakeHitRegion(HitRegion& region, int type, int crossing, int epsilon, IPoint2* p);

// Colour slots of GraphicsWindow::setColor.
enum ColorType { LINE_COLOR = 0, FILL_COLOR = 1, TEXT_COLOR = 2, CLEAR_COLOR = 3 };

// Marker shapes, centred on the marker's screen point (h is the half size in pixels):
//   POINT_MRKR       the one pixel (h 0)
//   HOLLOW_BOX_MRKR  the outline of a 7 x 7 square (h 3)
//   PLUS_SIGN_MRKR   a horizontal and a vertical stroke of 7 pixels (h 3)
//   ASTERISK_MRKR    the plus sign and the X together (h 3)
//   X_MRKR           the two diagonals of a 7 x 7 square (h 3)
//   BIG_BOX_MRKR     the outline of an 11 x 11 square (h 5)
//   CIRCLE_MRKR      a circle of radius 3 (h 3)
// Any other value draws as POINT_MRKR. In pick mode a marker is its square of 2h + 1 pixels.
enum MarkerType {
  POINT_MRKR = 0,
  HOLLOW_BOX_MRKR = 1,
  PLUS_SIGN_MRKR = 2,
  ASTERISK_MRKR = 3,
  X_MRKR = 4,
  BIG_BOX_MRKR = 5,
  CIRCLE_MRKR = 6,
};

// Texts are drawn in the host's small font: every character is a 5 x 7 pixel glyph in a cell of 6
// pixels, the top-left pixel of the first glyph at the text's screen point. Characters outside
// printable ASCII draw as a hollow box. In pick mode a text of n characters is its rectangle of
// 6n - 1 by 7 pixels.

// What transPoint gives for a point that has no screen point.
const int GW_OFF_SCREEN = -1000000;

// Draws in a viewport, or, with GW_PICK in the render limits, tests what it would draw against
// the hit region and raises the hit code instead.
//
// Points are given in the coordinates of the current transform (object to world). Lines are one
// pixel wide, not anti-aliased, and clipped to the viewport; a perspective view also clips them
// at its near plane, so that nothing behind the eye is drawn or picked. A colour component c in
// 0..1 becomes the byte trunc(c * 255 + 0.5); components outside 0..1 are limited to it.
class GraphicsWindow {
 public:
  virtual ~GraphicsWindow() {}
  virtual void setTransform(const Matrix3& objectToWorld) = 0;
  virtual Matrix3 getTransform() = 0;
  virtual DWORD getRndLimits() = 0;
  virtual void setRndLimits(DWORD limits) = 0;
  virtual void setColor(ColorType which, float r, float g, float b) = 0;
  virtual void setColor(ColorType which, Point3 color) = 0;
  // Lines through `count` points in the line colour. rgb: one colour per point, blended along
  // each line, or null; closed: also join the last point to the first; edgeFlags: one flag per
  // line (line i runs from point i to point i + 1, the closing line is the last), zero hides the
  // line, or null for all shown. A count below 2 or a null xyz draws nothing.
  virtual void polyline(int count, Point3* xyz, Point3* rgb, int closed, int* edgeFlags) = 0;
  // Text in the text colour, in the host's small font; null xyz or s draws nothing.
  virtual void text(Point3* xyz, const char* s) = 0;
  // A marker in the line colour; null xyz draws nothing.
  virtual void marker(Point3* xyz, MarkerType type) = 0;
  // The screen point of a point of the current transform, with its depth (world units along the
  // view direction, rounded) in z. A point on or behind a perspective view's near plane gives
  // x = y = GW_OFF_SCREEN; coordinates beyond +-GW_OFF_SCREEN are limited to it.
  virtual void transPoint(const Point3* in, IPoint3* out) = 0;
  // Takes a copy of the region for the primitives that follow in pick mode.
  virtual void setHitRegion(HitRegion* region) = 0;
  virtual void clearHitCode() = 0;
  // Whether a primitive hit the region since the last clearHitCode.
  virtual BOOL checkHitCode() = 0;
};

// The host's user-interface colours, by the ids GetUIColor takes.
enum UIColorId {
  UI_COLOR_SELECTION = 0,            // selected objects
  UI_COLOR_VIEWPORT_BACKGROUND = 1,  // the viewports' background
  UI_COLOR_VIEWPORT_LABEL = 2,       // the view's name in the viewport's corner
  UI_COLOR_SNAP_PREVIEW = 3,         // the mark of SnapPreview
  UI_COLOR_MARKER = 20,              // markers of helper objects
  UI_COLOR_FROZEN = 21,              // frozen objects; helpers also draw their tripods in it
};

// The colour of a user-interface colour id, red, green and blue in 0..1; black for an id the
// host does not have.
HOSTSDK_API Point3 GetUIColor(int id);
