#include "viewport/viewport_navigation.h"

#include <algorithm>
#include <cmath>

namespace {
float LimitedZoom(double zoom) {
  if (!(zoom > kSmallestZoom)) return kSmallestZoom;  // NaN too
  return zoom < kLargestZoom ? (float)zoom : kLargestZoom;
}
}  // namespace

void ZoomViewportAt(HostViewport& viewport, const IPoint2& cursor, int notches) {
  if (notches == 0) return;
  const ViewProjection view = viewport.Projection();
  float zoom = LimitedZoom(view.Zoom() * std::pow((double)kWheelZoomFactor, -notches));
  if (zoom == view.Zoom()) return;
  if (view.IsPerspective()) {
    viewport.SetZoom(zoom);
    return;
  }
  // The cursor's offset from the centre, in pixels as the projection measures it, stays on the
  // same world point: the target moves by that offset times the change of the zoom.
  Matrix3 plane = view.ConstructionPlane();
  double u = cursor.x - view.Width() / 2, v = view.Height() / 2 - cursor.y;
  double change = view.Zoom() - zoom;
  Point3 target =
      view.Target() + plane.GetRow(0) * (float)(u * change) + plane.GetRow(1) * (float)(v * change);
  viewport.SetZoom(zoom);
  viewport.SetTarget(target);
}

void PanViewport(HostViewport& viewport, int dx, int dy) {
  const ViewProjection& view = viewport.Projection();
  Matrix3 plane = view.ConstructionPlane();
  float pixel = view.PixelSize(view.Target());
  Point3 target =
      view.Target() - plane.GetRow(0) * (float)(dx * pixel) + plane.GetRow(1) * (float)(dy * pixel);
  viewport.SetTarget(target);
}

bool ZoomExtents(HostViewport& viewport, Scene& scene, TimeValue t) {
  return ZoomExtentsOf(viewport, scene.Nodes(), t);
}

bool ZoomExtentsOf(HostViewport& viewport, const std::vector<HostNode*>& nodes, TimeValue t) {
  Box3 all;
  for (HostNode* node : nodes) {
    Box3 world = viewport.Boxes(t, node, true).world;
    if (!world.IsEmpty()) all += world;
  }
  if (all.IsEmpty()) return false;
  const ViewProjection view = viewport.Projection();
  Point3 center = all.Center();
  // Half the box's size across the screen and up it, and its radius for the perspective view.
  Matrix3 plane = view.ConstructionPlane();
  double across = 0.0, upwards = 0.0;
  for (int corner = 0; corner < 8; corner++) {
    Point3 p((corner & 1) ? all.pmax.x : all.pmin.x, (corner & 2) ? all.pmax.y : all.pmin.y,
             (corner & 4) ? all.pmax.z : all.pmin.z);
    across = std::max(across, (double)std::fabs(DotProd(p - center, plane.GetRow(0))));
    upwards = std::max(upwards, (double)std::fabs(DotProd(p - center, plane.GetRow(1))));
  }
  double radius = Length(all.pmax - all.pmin) / 2.0;
  double shown = kZoomExtentsFill / 2.0;  // of a side, from the centre
  double zoom = view.IsPerspective()
                    ? radius / (shown * std::min(view.Width(), view.Height()))
                    : std::max(across / (shown * view.Width()), upwards / (shown * view.Height()));
  // A box that shows as a point in this view keeps the zoom.
  if (zoom > 0.0) viewport.SetZoom(LimitedZoom(zoom));
  viewport.SetTarget(center);
  return true;
}
