// How a DummyHelper is created by mouse.
#include "dummy_helper_create.h"

#include "dummy_helper.h"
#include "hostsdk/custom_controls.h"
#include "resource.h"

namespace {
// The edge length that a drag gives, per unit of distance from the press point. A 32-bit float:
// a drag of 10 units gives the float product 1.41f * 10, not 14.1.
const float kEdgePerDragUnit = 1.41f;

// Whether the rollup is open and edits this object: only then does the spinner carry the edge
// length to it.
bool RollupEdits(const DummyHelper* object) { return DummyHelper::RollupObject() == object; }

// The edge length goes through the rollup's spinner with notification, so that the rollup
// stores the value the spinner took (within its limits), notifies and redraws. When the rollup
// does not edit the object (not open, or on another object), the object takes the length
// itself, with no spinner to update, and notifies and redraws itself (pinned by
// DummyHelperCreateTest.WithoutItsRollupTheObjectTakesTheLengthItself).
void SetEdgeLength(DummyHelper& object, float edgeLength) {
  object.edgeLength = edgeLength;
  if (!RollupEdits(&object)) {
    object.NotifyAndRedraw();
    return;
  }
  ISpinnerControl* spinner =
      GetISpinner(GetDlgItem(DummyHelper::rollupWindow, IDC_EDGE_LENGTH_SPINNER));
  if (!spinner) return;
  spinner->SetValue(edgeLength, TRUE);
  ReleaseISpinner(spinner);
}
}  // namespace

int DummyHelperCreateCallBack::proc(ViewExp* vpt, int msg, int point, int, IPoint2 m,
                                    Matrix3& mat) {
  switch (msg) {
    case MOUSE_FREEMOVE: vpt->SnapPreview(m, m, nullptr, 0); return CREATE_CONTINUE;
    case MOUSE_POINT:
    case MOUSE_MOVE:
      if (point == 0) {
        editObject->suspendSnap = 1;  // the object offers itself no snap point while it grows
        Point3 center = vpt->SnapPoint(m, m, nullptr, 0);
        mat.SetTrans(center);
        startPoint = currentPoint = center;
        return CREATE_CONTINUE;
      }
      if (point == 1) {
        currentPoint = vpt->SnapPoint(m, m, nullptr, 0);
        SetEdgeLength(*editObject, kEdgePerDragUnit * Length(currentPoint - startPoint));
        if (msg == MOUSE_MOVE) return CREATE_CONTINUE;
        editObject->suspendSnap = 0;
        return CREATE_STOP;
      }
      return CREATE_CONTINUE;
    case MOUSE_ABORT:
      return CREATE_ABORT;  // suspendSnap stays as it is: the host deletes the object
    default: return CREATE_CONTINUE;
  }
}

DummyHelperCreateCallBack DummyHelper::createCallBack;

CreateMouseCallBack* DummyHelper::GetCreateMouseCallBack() {
  createCallBack.editObject = this;
  return &createCallBack;
}
