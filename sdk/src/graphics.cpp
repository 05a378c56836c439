#include "hostsdk/graphics.h"

#include <cmath>

namespace {
// Keeps the circle's bounding square within the range of screen coordinates.
const double kMaxRadius = 1 << 28;

struct UIColorEntry {
  int id;
  Point3 color;
};

// The host's user-interface colours. Selected wire lines are white, frozen ones a cool grey that
// stays readable on the dark background, markers a warm yellow.
const UIColorEntry kUIColors[] = {
    {UI_COLOR_SELECTION, Point3(1.0f, 1.0f, 1.0f)},
    {UI_COLOR_VIEWPORT_BACKGROUND, Point3(0.2f, 0.22f, 0.25f)},
    {UI_COLOR_VIEWPORT_LABEL, Point3(0.85f, 0.85f, 0.85f)},
    {UI_COLOR_SNAP_PREVIEW, Point3(0.0f, 1.0f, 1.0f)},
    {UI_COLOR_MARKER, Point3(0.9f, 0.75f, 0.1f)},
    {UI_COLOR_FROZEN, Point3(0.55f, 0.6f, 0.7f)},
};
}  // namespace

void MakeHitRegion(HitRegion& region, int type, int crossing, int epsilon, IPoint2* p) {
  region = HitRegion();
  region.type = type;
  region.crossing = crossing;
  region.epsilon = epsilon > 0 ? epsilon : 0;
  if (!p) return;
  region.pt = p[0];
  if (type == RECT_RGN) {
    region.rect.left = p[0].x < p[1].x ? p[0].x : p[1].x;
    region.rect.right = p[0].x < p[1].x ? p[1].x : p[0].x;
    region.rect.top = p[0].y < p[1].y ? p[0].y : p[1].y;
    region.rect.bottom = p[0].y < p[1].y ? p[1].y : p[0].y;
  } else if (type == CIRCLE_RGN) {
    double dx = (double)p[1].x - p[0].x;
    double dy = (double)p[1].y - p[0].y;
    double radius = std::floor(std::sqrt(dx * dx + dy * dy) + 0.5);
    region.radius = (int)(radius < kMaxRadius ? radius : kMaxRadius);
    region.rect.left = p[0].x - region.radius;
    region.rect.right = p[0].x + region.radius;
    region.rect.top = p[0].y - region.radius;
    region.rect.bottom = p[0].y + region.radius;
  }
}

Point3 GetUIColor(int id) {
  for (const UIColorEntry& entry : kUIColors)
    if (entry.id == id) return entry.color;
  return Point3();
}
