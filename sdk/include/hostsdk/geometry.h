// Points, rotations, scales, transforms and boxes.
// Small value operations are inline; matrix products, inverses and box transforms live in
// hostsdk.dll.
#pragma once

#include "export.h"

class Point3 {
 public:
  float x, y, z;

  Point3() : x(0.0f), y(0.0f), z(0.0f) {}
  Point3(float px, float py, float pz) : x(px), y(py), z(pz) {}

  float& operator[](int i) { return (&x)[i]; }
  const float& operator[](int i) const { return (&x)[i]; }
  Point3 operator-() const { return Point3(-x, -y, -z); }
  Point3 operator+(const Point3& p) const { return Point3(x + p.x, y + p.y, z + p.z); }
  Point3 operator-(const Point3& p) const { return Point3(x - p.x, y - p.y, z - p.z); }
  Point3 operator*(float f) const { return Point3(x * f, y * f, z * f); }
  Point3 operator/(float f) const { return Point3(x / f, y / f, z / f); }
  Point3& operator+=(const Point3& p) {
    x += p.x;
    y += p.y;
    z += p.z;
    return *this;
  }
  Point3& operator-=(const Point3& p) {
    x -= p.x;
    y -= p.y;
    z -= p.z;
    return *this;
  }
  Point3& operator*=(float f) {
    x *= f;
    y *= f;
    z *= f;
    return *this;
  }
  bool operator==(const Point3& p) const { return x == p.x && y == p.y && z == p.z; }
  bool operator!=(const Point3& p) const { return !(*this == p); }
};

inline Point3 operator*(float f, const Point3& p) { return p * f; }
HOSTSDK_API float Length(const Point3& p);
HOSTSDK_API Point3 CrossProd(const Point3& a, const Point3& b);
HOSTSDK_API float DotProd(const Point3& a, const Point3& b);
HOSTSDK_API Point3 Normalize(const Point3& p);  // the zero vector stays zero

// Integer screen points.
class IPoint2 {
 public:
  int x, y;
  IPoint2() : x(0), y(0) {}
  IPoint2(int px, int py) : x(px), y(py) {}
  bool operator==(const IPoint2& p) const { return x == p.x && y == p.y; }
};

class IPoint3 {
 public:
  int x, y, z;
  IPoint3() : x(0), y(0), z(0) {}
  IPoint3(int px, int py, int pz) : x(px), y(py), z(pz) {}
};

class Point2 {
 public:
  float x, y;
  Point2() : x(0.0f), y(0.0f) {}
  Point2(float px, float py) : x(px), y(py) {}
};

// A rotation as a unit quaternion (x, y, z, w); the identity is (0, 0, 0, 1).
class Quat {
 public:
  float x, y, z, w;
  Quat() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
  Quat(float qx, float qy, float qz, float qw) : x(qx), y(qy), z(qz), w(qw) {}
  bool operator==(const Quat& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
};

// A scale along axes rotated by q.
class ScaleValue {
 public:
  Point3 s;
  Quat q;
  ScaleValue() : s(1.0f, 1.0f, 1.0f), q() {}
  ScaleValue(const Point3& scale, const Quat& axes) : s(scale), q(axes) {}
  bool operator==(const ScaleValue& v) const { return s == v.s && q == v.q; }
};

// An affine transform: three axis rows and a translation row; points are row vectors (p * M).
class HOSTSDK_API Matrix3 {
 public:
  Matrix3();                   // identity
  explicit Matrix3(int init);  // identity when init is non-zero, else all zero
  Matrix3(const Point3& row0, const Point3& row1, const Point3& row2, const Point3& row3);

  void IdentityMatrix();
  void Zero();
  Point3 GetRow(int i) const;           // i in 0..3
  void SetRow(int i, const Point3& p);  // i in 0..3
  Point3 GetTrans() const { return rows[3]; }
  void SetTrans(const Point3& p) { rows[3] = p; }
  void NoTrans() { rows[3] = Point3(); }
  void Translate(const Point3& p);  // adds p to the translation
  void Scale(const Point3& s);      // scales the three axis rows
  bool operator==(const Matrix3& m) const;

  Matrix3 operator*(const Matrix3& m) const;  // this first, then m
  Point3 PointTransform(const Point3& p) const;
  Point3 VectorTransform(const Point3& p) const;  // without the translation

 private:
  Point3 rows[4];
};

inline Point3 operator*(const Point3& p, const Matrix3& m) { return m.PointTransform(p); }
HOSTSDK_API Matrix3 Inverse(const Matrix3& m);  // a singular matrix gives the identity

// An axis-aligned box; an empty box has its minimum above its maximum.
class HOSTSDK_API Box3 {
 public:
  Point3 pmin, pmax;

  Box3();  // empty
  Box3(const Point3& minimum, const Point3& maximum) : pmin(minimum), pmax(maximum) {}
  void Init();
  bool IsEmpty() const;
  Point3 Min() const { return pmin; }
  Point3 Max() const { return pmax; }
  Point3 Center() const;
  Box3& operator+=(const Point3& p);  // grows the box to hold p
  Box3& operator+=(const Box3& b);
  void EnlargeBy(float s);  // moves every side outwards by s
  bool Contains(const Point3& p) const;
  Box3 operator*(const Matrix3& tm) const;  // the box around the eight transformed corners
};
