#include "dummy_helper.h"

#include "dummy_helper_class_desc.h"
#include "module.h"
#include "resource.h"

namespace {
const int kInitialShowBoundingObject = 1;
const float kInitialEdgeLength = 0.0f;
const int kInitialObjectType = 0;  // cube
const Point3 kInitialObjectColor(0.5f, 0.5f, 0.5f);
const float kAxisLength = 20.0f;
}  // namespace

int DummyHelper::defaultShowBoundingObject = kInitialShowBoundingObject;
float DummyHelper::defaultEdgeLength = kInitialEdgeLength;
int DummyHelper::defaultObjectType = kInitialObjectType;
Point3 DummyHelper::defaultObjectColor = kInitialObjectColor;

void DummyHelper::ResetClassDefaults() {
  defaultShowBoundingObject = kInitialShowBoundingObject;
  defaultEdgeLength = kInitialEdgeLength;
  defaultObjectType = kInitialObjectType;
  defaultObjectColor = kInitialObjectColor;
}

// FIXME: display, hit testing, snapping, saving, creation and the rollup are not written yet.
DummyHelper::DummyHelper()
    : suspendSnap(0), objectType(defaultObjectType), showBoundingObject(defaultShowBoundingObject),
      showAxisTripod(1), edgeLength(defaultEdgeLength), axisLength(kAxisLength), extDispFlags(0),
      objectColor(defaultObjectColor) {}

void DummyHelper::GetClassName(CStr& s) { s = LoadModuleString(IDS_CLASS_NAME); }

Class_ID DummyHelper::ClassID() { return kDummyHelperClassId; }
