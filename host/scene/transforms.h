// Transform helpers of the host: rotations from quaternions and the object-offset transform.
#pragma once

#include <string>

#include "hostsdk/geometry.h"

// The rotation of a unit quaternion, for row vectors (p * M).
Matrix3 RotationMatrix(const Quat& q);

// Scale along the axes rotated by sv.q, then rotation, then translation.
Matrix3 ObjectOffsetMatrix(const Point3& position, const Quat& rotation, const ScaleValue& scale);

// "[a b c; d e f; g h i; j k l]" with %g numbers, for recorded calls.
std::string MatrixText(const Matrix3& m);
std::string PointText(const Point3& p);
