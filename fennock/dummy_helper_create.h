// The creation callback of DummyHelper: the host's create mode drives it with the mouse events
// of one press, drag and release in a viewport.
#pragma once

#include "hostsdk/mouse.h"

class DummyHelper;

class DummyHelperCreateCallBack : public CreateMouseCallBack {
 public:
  // The press (point 0) places the object's centre; the drag (point 1) sets its edge length to
  // 1.41 times the distance from the centre; the release ends the creation.
  int proc(ViewExp* vpt, int msg, int point, int flags, IPoint2 m, Matrix3& mat) override;

  DummyHelper* editObject = nullptr;  // the object being created
  Point3 startPoint;                  // snapped world point of the press
  Point3 currentPoint;                // snapped world point of the latest mouse position
};
