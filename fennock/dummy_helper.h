// DummyHelper: a helper object that marks a place in the scene, drawn as a wire cube or sphere
// with an optional axis tripod.
#pragma once

#include "hostsdk/object.h"

class DummyHelper : public HelperObject {
 public:
  DummyHelper();  // from the class defaults

  void GetClassName(CStr& s) override;
  Class_ID ClassID() override;
  SClass_ID SuperClassID() override { return HELPER_CLASS_ID; }
  void DeleteThis() override { delete this; }

  int suspendSnap;         // non-zero while the mouse creates the object
  int objectType;          // 1 sphere; every other value a cube
  int showBoundingObject;
  int showAxisTripod;
  float edgeLength;        // cube edge, sphere diameter
  float axisLength;        // tripod arrows, before the screen scaling
  int extDispFlags;
  Point3 objectColor;      // red, green, blue in 0..1

  // The class defaults that new objects start from; they follow the user's last settings.
  static int defaultShowBoundingObject;
  static float defaultEdgeLength;
  static int defaultObjectType;
  static Point3 defaultObjectColor;
  static void ResetClassDefaults();
};
