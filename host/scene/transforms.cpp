/*
 * Builds row-vector matrices from quaternions and scales, and formats them as text.
 */
#include "scene/transforms.h"

#include <cstdio>

// A quarter turn about z has z = w = 0.7071, so row 0 becomes (0, 1, 0): x turns to y.
Matrix3 RotationMatrix(const Quat& q) {
  float x = q.x, y = q.y, z = q.z, w = q.w;
  return Matrix3(Point3(1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w)),
                 Point3(2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w)),
                 Point3(2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)),
                 Point3());
}

Matrix3 ObjectOffsetMatrix(const Point3& position, const Quat& rotation, const ScaleValue& scale) {
  Matrix3 scaleAxes = RotationMatrix(scale.q);
  Matrix3 scaling;
  scaling.Scale(scale.s);
  // Read left to right for row vectors: into the scale axes, scale, back out, then rotate. The
  // position is set afterwards, so it is not scaled.
  Matrix3 offset = Inverse(scaleAxes) * scaling * scaleAxes * RotationMatrix(rotation);
  offset.SetTrans(position);
  return offset;
}

std::string PointText(const Point3& p) {
  char text[96];
  snprintf(text, sizeof(text), "%g %g %g", p.x, p.y, p.z);
  return text;
}

std::string MatrixText(const Matrix3& m) {
  return "[" + PointText(m.GetRow(0)) + "; " + PointText(m.GetRow(1)) + "; " +
         PointText(m.GetRow(2)) + "; " + PointText(m.GetRow(3)) + "]";
}
