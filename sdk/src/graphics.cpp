#include "hostsdk/graphics.h"

#include "hostsdk/standin.h"

namespace {
const int kUIColorCount = 64;
Point3 uiColors[kUIColorCount];
}  // namespace

void MakeHitRegion(HitRegion& region, int type, int crossing, int epsilon, IPoint2* p) {
  region = HitRegion();
  region.type = type;
  region.crossing = crossing;
  region.epsilon = epsilon;
  if (!p) return;
  region.pt = p[0];
  if (type == RECT_RGN || type == CIRCLE_RGN) {
    region.rect.left = p[0].x;
    region.rect.top = p[0].y;
    region.rect.right = p[1].x;
    region.rect.bottom = p[1].y;
  }
}

Point3 GetUIColor(int id) {
  if (id < 0 || id >= kUIColorCount) return Point3();
  return uiColors[id];
}

void SetUIColor(int id, Point3 color) {
  if (id < 0 || id >= kUIColorCount) return;
  uiColors[id] = color;
}
