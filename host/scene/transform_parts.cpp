#include "scene/transform_parts.h"

#include <algorithm>
#include <cmath>

namespace {
const double kDegreesPerRadian = 57.29577951308232;

Matrix3 RotationAbout(int axis, double degrees) {
  float c = (float)std::cos(degrees / kDegreesPerRadian);
  float s = (float)std::sin(degrees / kDegreesPerRadian);
  switch (axis) {
    case 0: return Matrix3(Point3(1, 0, 0), Point3(0, c, s), Point3(0, -s, c), Point3());
    case 1: return Matrix3(Point3(c, 0, -s), Point3(0, 1, 0), Point3(s, 0, c), Point3());
    default: return Matrix3(Point3(c, s, 0), Point3(-s, c, 0), Point3(0, 0, 1), Point3());
  }
}

double Determinant(const Point3& a, const Point3& b, const Point3& c) {
  return DotProd(a, CrossProd(b, c));
}
}  // namespace

Matrix3 ComposeTransform(const TransformParts& parts) {
  Matrix3 scale;
  scale.Scale(parts.scale);
  Matrix3 tm = scale * RotationAbout(0, parts.rotationDegrees.x) *
               RotationAbout(1, parts.rotationDegrees.y) *
               RotationAbout(2, parts.rotationDegrees.z);
  tm.SetTrans(parts.position);
  return tm;
}

TransformParts DecomposeTransform(const Matrix3& tm) {
  TransformParts parts;
  parts.position = tm.GetTrans();
  Point3 rows[3] = {tm.GetRow(0), tm.GetRow(1), tm.GetRow(2)};
  for (int i = 0; i < 3; i++) parts.scale[i] = Length(rows[i]);
  // A mirrored transform keeps a proper rotation with the x scale negative.
  if (Determinant(rows[0], rows[1], rows[2]) < 0) parts.scale.x = -parts.scale.x;
  for (int i = 0; i < 3; i++)
    if (parts.scale[i] != 0) rows[i] = rows[i] / parts.scale[i];
  // rows = Rx * Ry * Rz: row 0 is (cy cz, cy sz, -sy).
  double sinY = std::max(-1.0, std::min(1.0, (double)-rows[0].z));
  double y = std::asin(sinY), x, z;
  if (std::fabs(std::cos(y)) > 1e-6) {
    x = std::atan2(rows[1].z, rows[2].z);
    z = std::atan2(rows[0].y, rows[0].x);
  } else {  // y at +-90 degrees: x and z turn about the same axis; all of it goes to x
    x = std::atan2(-rows[2].y, rows[1].y);
    z = 0;
  }
  parts.rotationDegrees = Point3((float)(x * kDegreesPerRadian), (float)(y * kDegreesPerRadian),
                                 (float)(z * kDegreesPerRadian));
  return parts;
}
