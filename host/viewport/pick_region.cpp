/*
 * Reduces a hit region to a rectangle or a circle, already grown by the tolerance, and answers
 * geometric questions about it. The constructor does all the interpretation, so the tests compare
 * only against the stored bounds, borders included. A region of another type keeps the shape None,
 * which nothing touches and nothing lies inside.
 */
#include "viewport/pick_region.h"

#include <algorithm>
#include <cmath>

PickRegion::PickRegion(const HitRegion& region) {
  double e = region.epsilon > 0 ? region.epsilon : 0;
  switch (region.type) {
    case POINT_RGN:
      shape = Shape::Rectangle;
      left = region.pt.x - e, right = region.pt.x + e;
      top = region.pt.y - e, bottom = region.pt.y + e;
      break;
    case RECT_RGN:
      shape = Shape::Rectangle;
      // Without crossing, the region is a window that must hold the whole primitive. A point
      // region never asks for that.
      wantsInside = region.crossing == 0;
      // The rectangle's sides may come in either order: left 40, right 10 and a tolerance of 2
      // give 8..42.
      left = std::min(region.rect.left, region.rect.right) - e;
      right = std::max(region.rect.left, region.rect.right) + e;
      top = std::min(region.rect.top, region.rect.bottom) - e;
      bottom = std::max(region.rect.top, region.rect.bottom) + e;
      break;
    case CIRCLE_RGN:
      shape = Shape::Circle;
      wantsInside = region.crossing == 0;
      centerX = region.pt.x, centerY = region.pt.y;
      radius = (region.radius > 0 ? region.radius : 0) + e;
      break;
    default: break;
  }
}

bool PickRegion::PointInside(double x, double y) const {
  switch (shape) {
    case Shape::Rectangle: return x >= left && x <= right && y >= top && y <= bottom;
    case Shape::Circle: return std::hypot(x - centerX, y - centerY) <= radius;
    default: return false;
  }
}

bool PickRegion::SegmentTouches(double x0, double y0, double x1, double y1) const {
  double dx = x1 - x0, dy = y1 - y0;
  switch (shape) {
    case Shape::Rectangle: {
      // Liang and Barsky: the part of the segment left after cutting it to each side.
      double t0 = 0.0, t1 = 1.0;
      const double p[4] = {-dx, dx, -dy, dy};
      const double q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
      for (int i = 0; i < 4; i++) {
        // The segment runs parallel to this side: it is either wholly beyond it or not limited by
        // it.
        if (p[i] == 0.0) {
          if (q[i] < 0.0) return false;
          continue;
        }
        // For x from 0 to 40 against 10..20, the left side gives t0 = -10 / -40 = 0.25 and the
        // right one t1 = 20 / 40 = 0.5, so a part remains.
        double t = q[i] / p[i];
        if (p[i] < 0.0)
          t0 = std::max(t0, t);
        else
          t1 = std::min(t1, t);
        if (t0 > t1) return false;
      }
      return true;
    }
    case Shape::Circle: {
      double lengthSquared = dx * dx + dy * dy;
      double t =
          lengthSquared > 0.0 ? ((centerX - x0) * dx + (centerY - y0) * dy) / lengthSquared : 0.0;
      // Without the clamp, t would mean the nearest point of the endless line. A segment of no
      // length has t = 0, its single point.
      t = std::min(1.0, std::max(0.0, t));
      return std::hypot(x0 + t * dx - centerX, y0 + t * dy - centerY) <= radius;
    }
    default: return false;
  }
}

bool PickRegion::BoxTouches(double boxLeft, double boxTop, double boxRight,
                            double boxBottom) const {
  switch (shape) {
    case Shape::Rectangle:
      return boxLeft <= right && boxRight >= left && boxTop <= bottom && boxBottom >= top;
    case Shape::Circle: {
      // Clamping the centre to the box gives the box's nearest point; a centre within the box
      // gives distance 0.
      double nearestX = std::min(boxRight, std::max(boxLeft, centerX));
      double nearestY = std::min(boxBottom, std::max(boxTop, centerY));
      return std::hypot(nearestX - centerX, nearestY - centerY) <= radius;
    }
    default: return false;
  }
}

bool PickRegion::BoxInside(double boxLeft, double boxTop, double boxRight, double boxBottom) const {
  // Four corners are enough because rectangle and circle are convex: what lies between points
  // inside is inside too.
  return PointInside(boxLeft, boxTop) && PointInside(boxRight, boxTop) &&
         PointInside(boxLeft, boxBottom) && PointInside(boxRight, boxBottom);
}
