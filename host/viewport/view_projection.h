// The geometry of the host's four views: world points to the pixels of a viewport and back.
// The views themselves are described in hostsdk/viewport.h.
#pragma once

#include <string>

#include "hostsdk/geometry.h"

enum class ViewKind { Top, Front, Left, Persp };

const ViewKind kViewKinds[] = {ViewKind::Top, ViewKind::Front, ViewKind::Left, ViewKind::Persp};

// The name a viewport shows in its corner ("Top", "Front", "Left", "Perspective").
const char* ViewLabel(ViewKind kind);
// "top", "front", "left", "persp": the names on the command line.
const char* ViewKeyword(ViewKind kind);
bool ParseViewKeyword(const std::string& keyword, ViewKind& kind);

// A point of the screen: x and y in pixels (not rounded), depth in world units along the view
// direction.
struct ScreenPoint {
  double x, y, depth;
};

// Whether a view can take this zoom: finite and above 0.
bool IsUsableZoom(float zoom);
// Whether every coordinate of the point is finite.
bool IsFinitePoint(const Point3& p);

class ViewProjection {
 public:
  // zoom: world units per pixel at the target, the world point that the view's centre shows (the
  // origin unless the view was panned); a zoom that is not a positive finite number counts as 1,
  // a target that is not finite as the origin. A side below 1 counts as 1.
  ViewProjection(ViewKind kind, int width, int height, float zoom, const Point3& target = Point3());

  ViewKind Kind() const { return kind; }
  int Width() const { return width; }
  int Height() const { return height; }
  float Zoom() const { return zoom; }
  const Point3& Target() const { return target; }
  bool IsPerspective() const { return kind == ViewKind::Persp; }

  // Camera coordinates: x to the right and y up on the screen, z the depth along the view
  // direction (for persp, the distance in front of the eye), all in world units.
  Point3 ToCamera(const Point3& world) const;
  // The near plane's depth in camera coordinates (persp only: points must lie beyond it).
  double NearDepth() const { return nearDepth; }
  // The screen point of a camera point; for persp the point must lie beyond the near plane.
  ScreenPoint ToScreen(const Point3& camera) const;
  // The screen point of a world point; false when it lies on or behind a perspective near plane.
  bool Project(const Point3& world, ScreenPoint& screen) const;

  // World units per pixel at a world point (for persp, at the point's depth, at least the near
  // plane's).
  float PixelSize(const Point3& world) const;

  // The construction plane: plane to world, x axis to the right, y axis up, z towards the eye.
  Matrix3 ConstructionPlane() const;
  // The world point under a screen point on the xy plane of `plane` (plane to world); false when
  // the view looks along that plane.
  bool PlanePoint(double screenX, double screenY, const Matrix3& plane, Point3& world) const;

 private:
  ViewKind kind;
  int width;
  int height;
  float zoom;
  Point3 target;
  Point3 right, up, forward;  // world directions of the screen's axes and of the view
  Point3 eye;                 // persp only
  double focalPixels;         // persp only: pixels per unit of (x / depth)
  double nearDepth;           // persp only
};
