// DummyHelper's Snap called directly with each snap type: a 2-D snap keeps to the snap plane as
// SNAP_IN_PLANE does. The viewport's own snap always asks in 3-D, so only a direct call of the
// object's Snap reaches the 2-D case.
#include <gtest/gtest.h>

#include "viewport_fixture.h"

class SnapTypeTest : public HelperViewportTest {
 protected:
  // A 200 x 200 top view at zoom 1: world (x, y) is at pixel (100 + x, 100 - y).
  HostViewport viewport{host.scene, ViewKind::Top, 200, 200, 1.0f};
};

TEST_F(SnapTypeTest, ATwoDimensionalSnapKeepsToThePlaneWithOrWithoutTheFlag) {
  struct Case {
    const char* name;
    float height;  // of the origin above the snap plane
    int snapType;
    DWORD flags;
    bool snaps;
  };
  const Case cases[] = {
      {"2-D, on the plane", 0.0f, SNAP_2D, 0, true},
      {"2-D, off the plane, no flag", 0.001f, SNAP_2D, 0, false},
      {"2-D, off the plane, in plane", 0.001f, SNAP_2D, SNAP_IN_PLANE, false},
      {"2-D, within the tolerance", 0.00005f, SNAP_2D, 0, true},
      {"3-D, off the plane, in plane", 0.001f, SNAP_3D, SNAP_IN_PLANE, false},
      {"3-D, off the plane, no flag", 0.001f, SNAP_3D, 0, true},
      {"2.5-D, off the plane, no flag", 0.001f, SNAP_25D, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (HostNode* node : host.scene.Nodes()) node->Delete(0, 0);
    HostNode* node = AddHelper("Helper", Point3(0, 0, c.height));
    SnapInfo snap;
    snap.snapType = c.snapType;
    snap.flags = c.flags;
    IPoint2 cursor(101, 100);
    node->GetObjectRef()->Snap(0, node, &snap, &cursor, &viewport);
    EXPECT_EQ(snap.priority == snap.vertPriority, c.snaps);
    if (!c.snaps) {
      EXPECT_EQ(snap.bestDist, 1000000) << "the record is as it was";
      continue;
    }
    EXPECT_EQ(snap.bestWorld, Point3(0, 0, c.height));
    EXPECT_EQ(snap.bestDist, 1);
  }
}
