/*
 * Maps world points to viewport pixels and back. The constructor fixes the screen's axes and, for
 * the perspective view, an eye, a focal length in pixels and a near plane; the const methods then
 * only read these. Going out, ToCamera measures a point along the axes and ToScreen turns that
 * into pixels, with Project adding the near plane check between them. Coming back, PlanePoint
 * casts a ray through a pixel and intersects it with a plane, so it must use the same centre,
 * scale and y direction as ToScreen.
 */
#include "viewport/view_projection.h"

#include <cmath>

namespace {
const double kPerspFieldOfViewDegrees = 45.0;  // horizontal
const double kNearPlaneFraction = 0.01;        // of the eye's distance from the origin
const double kPi = 3.14159265358979323846;

struct ViewNames {
  ViewKind kind;
  const char* label;
  const char* keyword;
};

// The first entry is also what NamesOf falls back to for a kind that is not listed.
const ViewNames kViewNames[] = {
    {ViewKind::Top, "Top", "top"},
    {ViewKind::Front, "Front", "front"},
    {ViewKind::Left, "Left", "left"},
    {ViewKind::Persp, "Perspective", "persp"},
};

const ViewNames& NamesOf(ViewKind kind) {
  for (const ViewNames& names : kViewNames)
    if (names.kind == kind) return names;
  return kViewNames[0];
}

// Widens to double before multiplying, so that the products and their sum are not rounded to
// float.
double Dot(const Point3& a, const Point3& b) {
  return (double)a.x * b.x + (double)a.y * b.y + (double)a.z * b.z;
}
}  // namespace

bool IsUsableZoom(float zoom) { return std::isfinite(zoom) && zoom > 0.0f; }

bool IsFinitePoint(const Point3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

const char* ViewLabel(ViewKind kind) { return NamesOf(kind).label; }

const char* ViewKeyword(ViewKind kind) { return NamesOf(kind).keyword; }

// The match is exact, including case; on false, kind keeps the value it had.
bool ParseViewKeyword(const std::string& keyword, ViewKind& kind) {
  for (const ViewNames& names : kViewNames) {
    if (keyword != names.keyword) continue;
    kind = names.kind;
    return true;
  }
  return false;
}

ViewProjection::ViewProjection(ViewKind viewKind, int viewWidth, int viewHeight, float viewZoom,
                               const Point3& viewTarget)
    : kind(viewKind),
      width(viewWidth > 0 ? viewWidth : 1),
      height(viewHeight > 0 ? viewHeight : 1),
      zoom(IsUsableZoom(viewZoom) ? viewZoom : 1.0f),
      target(IsFinitePoint(viewTarget) ? viewTarget : Point3()),
      focalPixels(1.0),
      nearDepth(0.0) {
  // In each view right x up equals -forward, which keeps ConstructionPlane right-handed; a changed
  // axis needs its partners changed with it.
  switch (kind) {
    case ViewKind::Top:
      right = Point3(1, 0, 0), up = Point3(0, 1, 0), forward = Point3(0, 0, -1);
      break;
    case ViewKind::Front:
      right = Point3(1, 0, 0), up = Point3(0, 0, 1), forward = Point3(0, 1, 0);
      break;
    case ViewKind::Left:
      right = Point3(0, -1, 0), up = Point3(0, 0, 1), forward = Point3(1, 0, 0);
      break;
    case ViewKind::Persp: {
      // The eye stands off the target towards +x, -y and +z and looks down at it. Forward is
      // therefore never parallel to the world z axis, and the cross product that gives right
      // cannot vanish.
      Point3 towardsEye = Normalize(Point3(1, -1, 1));
      forward = -towardsEye;
      right = Normalize(CrossProd(forward, Point3(0, 0, 1)));
      up = CrossProd(right, forward);
      // Half the width over the tangent of half the angle; dividing by 360 both halves the angle
      // and converts it to radians. A width of 640 gives 320 / tan(22.5 degrees), about 772.5.
      focalPixels = (width / 2) / std::tan(kPerspFieldOfViewDegrees * kPi / 360.0);
      // At this distance one pixel spans exactly zoom world units at the target, because PixelSize
      // divides depth by focalPixels.
      double eyeDistance = focalPixels * zoom;
      eye = target + towardsEye * (float)eyeDistance;
      nearDepth = eyeDistance * kNearPlaneFraction;
      break;
    }
  }
}

Point3 ViewProjection::ToCamera(const Point3& world) const {
  // Parallel views measure from the target, so a depth there may be negative; perspective measures
  // from the eye.
  Point3 relative = world - (IsPerspective() ? eye : target);
  return Point3((float)Dot(relative, right), (float)Dot(relative, up),
                (float)Dot(relative, forward));
}

ScreenPoint ViewProjection::ToScreen(const Point3& camera) const {
  // The halves are integer divisions (641 gives 320), as in PlanePoint; the two must agree for a
  // point to come back to its own pixel.
  double centerX = width / 2, centerY = height / 2;
  if (!IsPerspective())
    return ScreenPoint{centerX + camera.x / (double)zoom, centerY - camera.y / (double)zoom,
                       camera.z};
  return ScreenPoint{centerX + focalPixels * camera.x / camera.z,
                     centerY - focalPixels * camera.y / camera.z, camera.z};
}

bool ViewProjection::Project(const Point3& world, ScreenPoint& screen) const {
  Point3 camera = ToCamera(world);
  // Written as a negated comparison so that a NaN depth is rejected too; screen is then left
  // untouched.
  if (IsPerspective() && !(camera.z > nearDepth)) return false;
  screen = ToScreen(camera);
  return true;
}

float ViewProjection::PixelSize(const Point3& world) const {
  if (!IsPerspective()) return zoom;
  double depth = ToCamera(world).z;
  if (!(depth > nearDepth)) depth = nearDepth;
  return (float)(depth / focalPixels);
}

Matrix3 ViewProjection::ConstructionPlane() const { return Matrix3(right, up, -forward, Point3()); }

bool ViewProjection::PlanePoint(double screenX, double screenY, const Matrix3& plane,
                                Point3& world) const {
  // In double throughout: in float, the sum along a ray of a few hundred units leaves the
  // centre pixel's point a few millionths off the plane's origin.
  struct Vector {
    double x, y, z;
    Vector(const Point3& p) : x(p.x), y(p.y), z(p.z) {}
    Vector(double a, double b, double c) : x(a), y(b), z(c) {}
    Vector operator+(const Vector& o) const { return Vector(x + o.x, y + o.y, z + o.z); }
    Vector operator-(const Vector& o) const { return Vector(x - o.x, y - o.y, z - o.z); }
    Vector operator*(double f) const { return Vector(x * f, y * f, z * f); }
    double Dot(const Vector& o) const { return x * o.x + y * o.y + z * o.z; }
  };
  // The ray through the pixel: from the eye in persp, along the view direction otherwise.
  const double u = screenX - width / 2, v = height / 2 - screenY;
  // The eye serves as origin only in perspective; the parallel branch below replaces it.
  Vector origin(eye), direction(forward);
  if (IsPerspective()) {
    direction =
        Vector(forward) + Vector(right) * (u / focalPixels) + Vector(up) * (v / focalPixels);
  } else {
    origin = Vector(target) + Vector(right) * (u * zoom) + Vector(up) * (v * zoom);
  }
  // Row 2 is the plane's z axis in world space, its normal. It is scaled to length 1 because the
  // plane matrix may carry a scale.
  Vector normal(plane.GetRow(2));
  const double normalLength = std::sqrt(normal.Dot(normal));
  if (!(normalLength > 0)) return false;
  normal = normal * (1.0 / normalLength);
  const double along = direction.Dot(normal);
  // The limit is relative to the ray's length, as a perspective direction is not normalized and
  // grows towards the picture's edges.
  if (std::fabs(along) < 1e-6 * std::sqrt(direction.Dot(direction))) return false;
  // In parallel views t may be negative, since the ray starts at the target's depth and the plane
  // can lie on either side of it.
  const double t = (Vector(plane.GetTrans()) - origin).Dot(normal) / along;
  if (!std::isfinite(t)) return false;
  const Vector hit = origin + direction * t;
  world = Point3((float)hit.x, (float)hit.y, (float)hit.z);
  return true;
}
