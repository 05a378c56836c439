// How the host picks a DummyHelper and snaps to it.
#include <cmath>

#include "dummy_helper.h"
#include "hostsdk/graphics.h"
#include "hostsdk/inode.h"
#include "hostsdk/viewport.h"

namespace {
const int kPickTolerance = 4;             // pixels around the cursor point or the area
const float kInPlaneTolerance = 0.0001f;  // world units off the snap plane
}  // namespace

int DummyHelper::HitTest(TimeValue t, INode* inode, int type, int crossing, int, IPoint2* p,
                         ViewExp* vpt) {
  GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
  if (!inode || !gw) return 0;
  gw->setTransform(Matrix3());
  Matrix3 tm = inode->GetObjectTM(t);
  HitRegion region;
  MakeHitRegion(region, type, crossing, kPickTolerance, p);
  DWORD limits = gw->getRndLimits();
  // DrawBoundingObject and DrawAxisTripod put back the limits they find, so GW_PICK holds for
  // every primitive until the restore below.
  gw->setRndLimits((limits & ~GW_ILLUM) | GW_PICK);
  gw->setHitRegion(&region);
  gw->clearHitCode();
  if (showBoundingObject) DrawBoundingObject(gw, tm, edgeLength, false, false);
  if (showAxisTripod) DrawAxisTripod(vpt, tm, axisLength);
  // The tripod leaves its scaled transform set, so the marker needs tm again. The marker is drawn
  // even with both parts hidden, which keeps such an object pickable.
  gw->setTransform(tm);
  Point3 origin(0.0f, 0.0f, 0.0f);
  gw->marker(&origin, X_MRKR);
  gw->setRndLimits(limits);
  if (region.type == POINT_RGN || region.crossing) return gw->checkHitCode() ? 1 : 0;
  // A window area reaches the object only once the host found its box inside: it is hit.
  return 1;
}

void DummyHelper::Snap(TimeValue t, INode* inode, SnapInfo* snap, IPoint2* p, ViewExp* vpt) {
  if (suspendSnap) return;
  GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
  if (!inode || !snap || !p || !gw) return;
  Matrix3 tm = inode->GetObjectTM(t);
  gw->setTransform(tm);
  Matrix3 planeInverse = Inverse(snap->plane);
  // A smaller number is the better priority, and zero or less takes no part.
  if (snap->vertPriority <= 0 || snap->vertPriority > snap->priority) return;
  Point3 origin(0.0f, 0.0f, 0.0f);
  if (snap->snapType == SNAP_2D || (snap->flags & SNAP_IN_PLANE)) {
    Point3 inPlane = (origin * tm) * planeInverse;
    // In the plane's space z is the offset from the plane: 0.5 is refused, 0.00005 passes.
    if (std::fabs(inPlane.z) > kInPlaneTolerance) return;
  }
  IPoint3 projected;
  gw->transPoint(&origin, &projected);
  Point2 screen((float)projected.x, (float)projected.y);
  float dx = screen.x - (float)p->x, dy = screen.y - (float)p->y;
  // Truncated to whole pixels: offsets of 3 and 3 give 4.24, so 4, which a strength of 4 still
  // accepts.
  int len = (int)std::sqrt(dx * dx + dy * dy);
  if (len > snap->strength) return;
  bool betterPriority = snap->vertPriority < snap->priority;
  // A better priority wins at any distance within strength. At equal priority only a strictly
  // nearer point does: with bestDist 5, a len of 5 loses and 4 wins.
  if (!betterPriority && len >= snap->bestDist) return;
  snap->priority = snap->vertPriority;
  snap->bestWorld = origin * tm;
  snap->bestScreen = screen;
  snap->bestDist = len;
}
