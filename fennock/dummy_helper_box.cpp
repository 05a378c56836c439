// The boxes of a DummyHelper that the host zooms and picks by.
#include "dummy_helper.h"
#include "hostsdk/inode.h"
#include "hostsdk/viewport.h"

namespace {
const float kCornerMargin = 0.1f;   // added to the half edge
const float kTailFraction = 0.2f;   // of the axis length, behind the origin
const float kScreenMargin = 10.0f;  // divided by the screen scale
}  // namespace

void DummyHelper::SetExtendedDisplay(int flags) { extDispFlags = flags; }

void DummyHelper::GetWorldBoundBox(TimeValue t, INode* inode, ViewExp* vpt, Box3& box) {
  if (!inode) {
    box.Init();
    return;
  }
  Matrix3 tm = inode->GetObjectTM(t);
  if (extDispFlags & EXT_DISP_ZOOM_EXT) {
    // Zooming to a helper goes to where it stands, whatever its size.
    box = Box3(tm.GetTrans(), tm.GetTrans());
    return;
  }
  box = BuildHelperBox(vpt, tm, false);
}

void DummyHelper::GetLocalBoundBox(TimeValue t, INode* inode, ViewExp* vpt, Box3& box) {
  if (!inode) {
    box.Init();
    return;
  }
  Matrix3 atPosition;
  atPosition.SetTrans(inode->GetObjectTM(t).GetTrans());
  box = BuildHelperBox(vpt, atPosition, true);
}

Box3 DummyHelper::BuildHelperBox(ViewExp* vpt, const Matrix3& tm, bool toObjectSpace) {
  float h = 0.5f * edgeLength + kCornerMargin;
  if (!showBoundingObject && !showAxisTripod) {
    // Nothing is shown: the box is the single point where the object stands, its position in the
    // world and its origin in object space, so that zooming to it goes there
    // (BoxTest.HiddenHelperBoxIsWhereItStands).
    Point3 at = toObjectSpace ? Point3(0.0f, 0.0f, 0.0f) : tm.GetTrans();
    return Box3(at, at);
  }
  float s = ScreenScale(vpt, tm);
  if (s == 0.0f) s = 1.0f;
  float a = axisLength * s;
  Matrix3 m = toObjectSpace ? Matrix3() : tm;
  Box3 box;
  const Point3 tripodPoints[7] = {Point3(0.0f, 0.0f, 0.0f),
                                  Point3(a, 0.0f, 0.0f),
                                  Point3(0.0f, a, 0.0f),
                                  Point3(0.0f, 0.0f, a),
                                  Point3(-kTailFraction * a, 0.0f, 0.0f),
                                  Point3(0.0f, -kTailFraction * a, 0.0f),
                                  Point3(0.0f, 0.0f, -kTailFraction * a)};
  for (const Point3& p : tripodPoints) box += p * m;
  // Divided, not multiplied: the margin shrinks as the view zooms out (BoxTest table).
  box.EnlargeBy(kScreenMargin / s);
  const Point3 corners[8] = {Point3(-h, -h, -h), Point3(h, -h, -h), Point3(h, h, -h),
                             Point3(-h, h, -h),  Point3(-h, -h, h), Point3(h, -h, h),
                             Point3(h, h, h),    Point3(-h, h, h)};
  for (const Point3& p : corners) box += p * m;
  return box;
}
