// A hit region of the SDK as the graphics window tests primitives against it in pick mode:
// segments, points and pixel boxes in screen pixels, against the region grown by its tolerance.
#pragma once

#include "hostsdk/graphics.h"

class PickRegion {
 public:
  explicit PickRegion(const HitRegion& region);

  // A window region: an area whose primitives count only when they lie wholly inside it.
  bool WantsInside() const { return wantsInside; }

  bool SegmentTouches(double x0, double y0, double x1, double y1) const;
  bool PointInside(double x, double y) const;
  // A box of pixels, corners included.
  bool BoxTouches(double left, double top, double right, double bottom) const;
  bool BoxInside(double left, double top, double right, double bottom) const;

 private:
  enum class Shape { None, Rectangle, Circle };
  Shape shape = Shape::None;
  bool wantsInside = false;
  double left = 0, top = 0, right = 0, bottom = 0;  // the rectangle
  double centerX = 0, centerY = 0, radius = 0;      // the circle
};
