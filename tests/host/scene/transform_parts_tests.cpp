// Transforms typed in as position, rotation in degrees and scale, and taken apart again.
#include <gtest/gtest.h>

#include "scene/transform_parts.h"

namespace {
void ExpectNear(const Point3& a, const Point3& b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}
}  // namespace

TEST(TransformPartsTest, PartsComposeAndComeBack) {
  const struct {
    Point3 position, rotation, scale;
  } rows[] = {
      {Point3(0, 0, 0), Point3(0, 0, 0), Point3(1, 1, 1)},
      {Point3(10, -5, 2.5f), Point3(30, 0, 0), Point3(1, 1, 1)},
      {Point3(0, 0, 0), Point3(0, 45, 0), Point3(2, 2, 2)},
      {Point3(1, 2, 3), Point3(10, -20, 170), Point3(0.5f, 3, 1.5f)},
      {Point3(0, 0, 0), Point3(-90, 60, -120), Point3(-1, 1, 1)},  // mirrored
  };
  for (const auto& row : rows) {
    TransformParts parts;
    parts.position = row.position;
    parts.rotationDegrees = row.rotation;
    parts.scale = row.scale;
    TransformParts back = DecomposeTransform(ComposeTransform(parts));
    ExpectNear(back.position, row.position, 1e-5f);
    ExpectNear(back.rotationDegrees, row.rotation, 1e-3f);
    ExpectNear(back.scale, row.scale, 1e-5f);
  }
}

TEST(TransformPartsTest, RotationIsAboutXThenYThenZForRowVectors) {
  TransformParts turn;
  turn.rotationDegrees = Point3(0, 0, 90);
  ExpectNear(Point3(1, 0, 0) * ComposeTransform(turn), Point3(0, 1, 0), 1e-6f);
  turn.rotationDegrees = Point3(90, 0, 90);  // y goes to z, then stays there
  ExpectNear(Point3(0, 1, 0) * ComposeTransform(turn), Point3(0, 0, 1), 1e-6f);
  // At 90 degrees about y the x and z turns share an axis: the whole turn is given as x.
  turn.rotationDegrees = Point3(20, 90, 30);
  TransformParts back = DecomposeTransform(ComposeTransform(turn));
  ExpectNear(back.rotationDegrees, Point3(-10, 90, 0), 1e-3f);
}
