// A node's transform as a user types it in: position, rotation in degrees about x, then y, then
// z (for row vectors: p * Rx * Ry * Rz), and scale along the object's own axes, applied first.
// A transform with shear has no exact parts; Decompose gives the nearest rotation.
#pragma once

#include "hostsdk/geometry.h"

struct TransformParts {
  Point3 position;
  Point3 rotationDegrees;
  Point3 scale = Point3(1, 1, 1);
};

Matrix3 ComposeTransform(const TransformParts& parts);
TransformParts DecomposeTransform(const Matrix3& tm);
