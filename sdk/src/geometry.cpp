/*
 * Does the vector, matrix and box arithmetic. Points are row vectors: a transform sums the first
 * three matrix rows weighted by x, y and z, and row 3 holds the translation, which only
 * PointTransform adds. Matrix product and inverse are built on these transforms, and a box is
 * transformed corner by corner. An empty box is kept as inverted bounds, which the box operations
 * rely on.
 */
#include "hostsdk/geometry.h"

#include <cfloat>
#include <cmath>

float Length(const Point3& p) { return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z); }

Point3 CrossProd(const Point3& a, const Point3& b) {
  return Point3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float DotProd(const Point3& a, const Point3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Point3 Normalize(const Point3& p) {
  float length = Length(p);
  if (length == 0.0f) return Point3();
  return p / length;
}

Matrix3::Matrix3() { IdentityMatrix(); }

Matrix3::Matrix3(int init) {
  if (init)
    IdentityMatrix();
  else
    Zero();
}

Matrix3::Matrix3(const Point3& row0, const Point3& row1, const Point3& row2, const Point3& row3)
    : rows{row0, row1, row2, row3} {}

void Matrix3::IdentityMatrix() {
  rows[0] = Point3(1.0f, 0.0f, 0.0f);
  rows[1] = Point3(0.0f, 1.0f, 0.0f);
  rows[2] = Point3(0.0f, 0.0f, 1.0f);
  rows[3] = Point3();
}

void Matrix3::Zero() {
  for (Point3& row : rows) row = Point3();
}

Point3 Matrix3::GetRow(int i) const {
  if (i < 0 || i > 3) return Point3();
  return rows[i];
}

void Matrix3::SetRow(int i, const Point3& p) {
  if (i < 0 || i > 3) return;
  rows[i] = p;
}

void Matrix3::Translate(const Point3& p) { rows[3] += p; }

// Scales the three axis rows but not the translation, so the scaling acts before the rest of the
// transform.
void Matrix3::Scale(const Point3& s) {
  for (int i = 0; i < 3; i++) rows[i] *= s[i];
}

bool Matrix3::operator==(const Matrix3& m) const {
  for (int i = 0; i < 4; i++)
    if (rows[i] != m.rows[i]) return false;
  return true;
}

// a * b applies a first, then b. Row 3 is a position and so also picks up m's translation; the
// axis rows are directions and must not.
Matrix3 Matrix3::operator*(const Matrix3& m) const {
  Matrix3 product(0);
  for (int i = 0; i < 3; i++) product.rows[i] = m.VectorTransform(rows[i]);
  product.rows[3] = m.PointTransform(rows[3]);
  return product;
}

Point3 Matrix3::PointTransform(const Point3& p) const { return VectorTransform(p) + rows[3]; }

Point3 Matrix3::VectorTransform(const Point3& p) const {
  return rows[0] * p.x + rows[1] * p.y + rows[2] * p.z;
}

Matrix3 Inverse(const Matrix3& m) {
  Point3 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2);
  // The inverse of the 3x3 part is the transposed matrix of cofactors over the determinant.
  Point3 c0 = CrossProd(r1, r2), c1 = CrossProd(r2, r0), c2 = CrossProd(r0, r1);
  float determinant = DotProd(r0, c0);
  if (determinant == 0.0f) return Matrix3();
  float inverseDeterminant = 1.0f / determinant;
  Matrix3 inverse(Point3(c0.x, c1.x, c2.x) * inverseDeterminant,
                  Point3(c0.y, c1.y, c2.y) * inverseDeterminant,
                  Point3(c0.z, c1.z, c2.z) * inverseDeterminant, Point3());
  // From q = p * A + t follows p = q * inverse(A) - t * inverse(A), so the old translation goes
  // through the inverted axes and is negated.
  inverse.SetTrans(-inverse.VectorTransform(m.GetTrans()));
  return inverse;
}

Box3::Box3() { Init(); }

void Box3::Init() {
  pmin = Point3(FLT_MAX, FLT_MAX, FLT_MAX);
  pmax = Point3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
}

bool Box3::IsEmpty() const { return pmin.x > pmax.x || pmin.y > pmax.y || pmin.z > pmax.z; }

Point3 Box3::Center() const { return (pmin + pmax) * 0.5f; }

Box3& Box3::operator+=(const Point3& p) {
  for (int i = 0; i < 3; i++) {
    if (p[i] < pmin[i]) pmin[i] = p[i];
    // Not an else: the first point added to an empty box must set both bounds.
    if (p[i] > pmax[i]) pmax[i] = p[i];
  }
  return *this;
}

Box3& Box3::operator+=(const Box3& b) {
  // An empty box's bounds are huge inverted values; adding them as points would stretch this box
  // over the whole float range.
  if (b.IsEmpty()) return *this;
  *this += b.pmin;
  *this += b.pmax;
  return *this;
}

void Box3::EnlargeBy(float s) {
  if (IsEmpty()) return;
  pmin -= Point3(s, s, s);
  pmax += Point3(s, s, s);
}

bool Box3::Contains(const Point3& p) const {
  for (int i = 0; i < 3; i++)
    if (p[i] < pmin[i] || p[i] > pmax[i]) return false;
  return true;
}

Box3 Box3::operator*(const Matrix3& tm) const {
  Box3 transformed;
  if (IsEmpty()) return transformed;
  for (int corner = 0; corner < 8; corner++) {
    // Each bit picks an axis: corner 5 (binary 101) is max x, min y, max z.
    Point3 p((corner & 1) ? pmax.x : pmin.x, (corner & 2) ? pmax.y : pmin.y,
             (corner & 4) ? pmax.z : pmin.z);
    transformed += p * tm;
  }
  return transformed;
}
