// How a DummyHelper draws itself: the bounding cube or sphere, the axis tripod and the X marker.
// HitTest draws the same primitives in the host's pick mode (dummy_helper_pick.cpp).
#include <cmath>

#include "dummy_helper.h"
#include "dummy_helper_ids.h"
#include "hostsdk/graphics.h"
#include "hostsdk/inode.h"
#include "hostsdk/viewport.h"

namespace {
const float kScreenScalePerFactor = 0.005f;
// pi / 8 held as a 32-bit float (0x3EC90FDB). The sphere's angles add it up one step at a time,
// so that the seventeenth point lands where the float sum does and closes the circle.
const float kSphereAngleStep = 0.39269909f;
const int kSpherePoints = 17;
const float kArrowHeadAt = 0.9f;     // of the arrow's length
const float kArrowHeadWidth = 0.1f;  // of the arrow's length, each side
const char* const kAxisLetters[3] = {"x", "y", "z"};

void TwoPointLine(GraphicsWindow* gw, const Point3& from, const Point3& to) {
  Point3 points[2] = {from, to};
  gw->polyline(2, points, nullptr, 0, nullptr);
}
}  // namespace

float DummyHelper::ScreenScale(ViewExp* vpt, const Matrix3& tm) {
  if (!vpt) return 0.0f;
  return kScreenScalePerFactor * vpt->GetScreenScaleFactor(tm.GetTrans());
}

int DummyHelper::Display(TimeValue t, INode* inode, ViewExp* vpt, int) {
  GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
  if (!inode || !gw) return 0;
  gw->setTransform(Matrix3());
  Matrix3 tm = inode->GetObjectTM(t);
  bool frozen = inode->IsFrozen() != 0;
  if (showBoundingObject) DrawBoundingObject(gw, tm, edgeLength, inode->Selected() != 0, frozen);
  if (showAxisTripod) DrawAxisTripod(vpt, tm, axisLength);
  gw->setTransform(tm);
  // A frozen node's marker keeps the line colour set last (the tripod's, when it is shown):
  // DisplayTest.FrozenMarkerKeepsTheLastLineColor.
  if (!frozen) gw->setColor(LINE_COLOR, GetUIColor(UI_COLOR_MARKER));
  Point3 origin(0.0f, 0.0f, 0.0f);
  gw->marker(&origin, X_MRKR);
  return 0;
}

void DummyHelper::DrawBoundingObject(GraphicsWindow* gw, const Matrix3& tm, float size,
                                     bool selected, bool frozen) {
  gw->setTransform(tm);
  DWORD limits = gw->getRndLimits();
  gw->setRndLimits(limits & ~GW_Z_BUFFER);
  if (selected)
    gw->setColor(LINE_COLOR, GetUIColor(UI_COLOR_SELECTION));
  else if (frozen)
    gw->setColor(LINE_COLOR, GetUIColor(UI_COLOR_FROZEN));
  else
    gw->setColor(LINE_COLOR, objectColor);
  if (objectType == kDummyObjectTypeSphere)
    DrawSphere(gw, size);
  else
    DrawCube(gw, size);
  gw->setRndLimits(limits);
}

void DummyHelper::DrawCube(GraphicsWindow* gw, float size) {
  float h = 0.5f * size;
  Point3 bottom[5] = {Point3(-h, -h, -h), Point3(h, -h, -h), Point3(h, h, -h), Point3(-h, h, -h),
                      Point3(-h, -h, -h)};
  Point3 top[5] = {Point3(-h, -h, h), Point3(h, -h, h), Point3(h, h, h), Point3(-h, h, h),
                   Point3(-h, -h, h)};
  gw->polyline(5, bottom, nullptr, 0, nullptr);
  gw->polyline(5, top, nullptr, 0, nullptr);
  TwoPointLine(gw, Point3(-h, -h, -h), Point3(-h, -h, h));
  TwoPointLine(gw, Point3(-h, h, -h), Point3(-h, h, h));
  TwoPointLine(gw, Point3(h, -h, -h), Point3(h, -h, h));
  TwoPointLine(gw, Point3(h, h, -h), Point3(h, h, h));
}

void DummyHelper::DrawSphere(GraphicsWindow* gw, float size) {
  float r = 0.5f * size;
  Point3 circleXY[kSpherePoints], circleYZ[kSpherePoints], circleXZ[kSpherePoints];
  // volatile keeps the running sum a 32-bit float: the x87 unit may otherwise carry it from step
  // to step in extended precision (DisplayTest.SphereSeventeenthPointIsTheFloatSum).
  volatile float angle = 0.0f;
  for (int k = 0; k < kSpherePoints; k++) {
    float a = angle;
    float c = r * std::cos(a), s = r * std::sin(a);
    circleXY[k] = Point3(c, s, 0.0f);
    circleYZ[k] = Point3(0.0f, c, s);
    circleXZ[k] = Point3(c, 0.0f, s);
    angle = a + kSphereAngleStep;
  }
  gw->polyline(kSpherePoints, circleXY, nullptr, 0, nullptr);
  gw->polyline(kSpherePoints, circleYZ, nullptr, 0, nullptr);
  gw->polyline(kSpherePoints, circleXZ, nullptr, 0, nullptr);
}

void DummyHelper::DrawAxisTripod(ViewExp* vpt, const Matrix3& tm, float length) {
  GraphicsWindow* gw = vpt->getGW();
  // A zero factor is taken as it is: the tripod then shrinks to a point.
  float scale = ScreenScale(vpt, tm);
  Matrix3 scaled = tm;
  for (int row = 0; row < 3; row++) scaled.SetRow(row, tm.GetRow(row) * scale);
  gw->setTransform(scaled);
  DWORD limits = gw->getRndLimits();
  gw->setRndLimits(limits & ~GW_Z_BUFFER);
  gw->setColor(TEXT_COLOR, GetUIColor(UI_COLOR_FROZEN));
  gw->setColor(LINE_COLOR, GetUIColor(UI_COLOR_FROZEN));
  for (int axis = 0; axis < 3; axis++) {
    Point3 unit(0.0f, 0.0f, 0.0f);
    unit[axis] = 1.0f;
    Point3 tip = unit * length;
    DrawAxisLabel(gw, tip, kAxisLetters[axis]);
    DrawAxisArrow(gw, tip);
  }
  gw->setRndLimits(limits);
}

void DummyHelper::DrawAxisArrow(GraphicsWindow* gw, const Point3& v) {
  // The head's strokes stand off the shaft sideways: in the xy plane for an arrow with an x or
  // y part, in the yz plane for one along z alone.
  Point3 side = (v.x != 0.0f || v.y != 0.0f) ? Point3(v.y, -v.x, v.z) : Point3(v.x, v.z, -v.y);
  Point3 d = side * kArrowHeadWidth;
  Point3 headBase = v * kArrowHeadAt;
  TwoPointLine(gw, Point3(0.0f, 0.0f, 0.0f), v);
  TwoPointLine(gw, v, headBase + d);
  TwoPointLine(gw, v, headBase - d);
}

void DummyHelper::DrawAxisLabel(GraphicsWindow* gw, const Point3& at, const char* letter) {
  Point3 position = at;
  gw->text(&position, letter);
}
