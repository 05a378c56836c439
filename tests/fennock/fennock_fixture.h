// The DummyHelper of the real fennock.dlo, driven through the stand-in host.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "host_test.h"
#include "scene_bytes.h"

// The six stored fields, as the helper's Save writes them.
struct HelperFields {
  int showBoundingObject;
  int showAxisTripod;
  float edgeLength;
  float axisLength;
  Point3 objectColor;
  int objectType;
};
bool operator==(const HelperFields& a, const HelperFields& b);
std::ostream& operator<<(std::ostream& out, const HelperFields& fields);

// What a new object holds after ResetClassParams(TRUE).
HelperFields InitialFields();

// The chunks of the six fields in the order Save writes them.
Bytes FieldChunks(const HelperFields& fields);
// The same with only two bytes in the edge length's chunk (the float's upper half): a chunk
// shorter than its field.
Bytes FieldChunksWithATwoByteEdgeLength(const HelperFields& fields);

// A scene file of one node named `name` holding an object of this class with `objectData` as the
// payload of its data chunk (a sequence of chunks).
Bytes SceneWithObject(const std::string& name, SClass_ID superclass, Class_ID id,
                      const Bytes& objectData);

class FennockTest : public HostTest {
 protected:
  void SetUp() override;

  // A new helper from fennock's descriptor, deleted when the test ends.
  Object* NewHelper(BOOL loading = FALSE);
  // The chunks the helper's Save writes.
  Bytes Saved(Object* helper);
  // The fields the helper's Save writes; the test fails unless they are the six chunks in order.
  HelperFields Fields(Object* helper);
  // The helper's Load through the host's ILoad over these chunks.
  IOResult Load(Object* helper, const Bytes& chunks);

  ClassDesc* descriptor = nullptr;
  std::vector<OwnedObject> made;
};
