/*
 * Keeps the class defaults, starts new objects from them and gives the host its fixed answers
 * about the object. The constructor copies the static defaults as they stand, so changing one
 * later leaves existing objects alone. The rollup code rewrites those statics as the user works,
 * and ResetClassDefaults, called by the class descriptor on a file reset, puts the initial values
 * back.
 */
#include "dummy_helper.h"

#include "dummy_helper_class_desc.h"
#include "hostsdk/debug.h"
#include "module.h"
#include "resource.h"

namespace {
const int kInitialShowBoundingObject = 1;
const float kInitialEdgeLength = 0.0f;
const int kInitialObjectType = 0;  // cube
const Point3 kInitialObjectColor(0.5f, 0.5f, 0.5f);
// No class default stands behind this one: a new object's axis length starts at 20 whatever the
// rollup last showed.
const float kAxisLength = 20.0f;
}  // namespace

int DummyHelper::defaultShowBoundingObject = kInitialShowBoundingObject;
float DummyHelper::defaultEdgeLength = kInitialEdgeLength;
int DummyHelper::defaultObjectType = kInitialObjectType;
// Statics in one file are initialised in order of definition, so kInitialObjectColor has to stay
// above this line.
Point3 DummyHelper::defaultObjectColor = kInitialObjectColor;

void DummyHelper::ResetClassDefaults() {
  defaultShowBoundingObject = kInitialShowBoundingObject;
  defaultEdgeLength = kInitialEdgeLength;
  defaultObjectType = kInitialObjectType;
  defaultObjectColor = kInitialObjectColor;
}

DummyHelper::DummyHelper()
    : suspendSnap(0),
      objectType(defaultObjectType),
      showBoundingObject(defaultShowBoundingObject),
      showAxisTripod(1),
      edgeLength(defaultEdgeLength),
      axisLength(kAxisLength),
      extDispFlags(0),
      objectColor(defaultObjectColor) {}

void DummyHelper::GetClassName(CStr& s) { s = LoadModuleString(IDS_CLASS_NAME); }

Class_ID DummyHelper::ClassID() { return kDummyHelperClassId; }

RefResult DummyHelper::NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) {
  return REF_SUCCEED;
}

int DummyHelper::IsRenderable() { return 0; }

void DummyHelper::InitNodeName(CStr& s) { s = LoadModuleString(IDS_NODE_NAME); }

// The bounding object is drawn in objectColor, not in the node's wire colour.
int DummyHelper::UsesWireColor() { return FALSE; }

int DummyHelper::DoOwnSelectHilite() { return 1; }

BOOL DummyHelper::NormalAlignVector(TimeValue, Point3& pt, Point3& norm) {
  pt = Point3(0.0f, 0.0f, 0.0f);
  norm = Point3(0.0f, 0.0f, -1.0f);
  return TRUE;
}

ObjectState DummyHelper::Eval(TimeValue) { return ObjectState(this); }

int DummyHelper::CanConvertToType(Class_ID) { return FALSE; }

// No conversion is offered, so the host never asks for one.
Object* DummyHelper::ConvertToType(TimeValue, Class_ID) {
  assert1(__LINE__, __FILE__);
  return nullptr;
}
