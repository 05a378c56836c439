// Snapping to helpers: the origin offered as a vertex snap point, within the snap strength, with
// the host's priorities, in the snap plane when asked.
#include <gtest/gtest.h>

#include "viewport_fixture.h"

class SnapTest : public HelperViewportTest {
 protected:
  // A 200 x 200 top view at zoom 1: world (x, y) is at pixel (100 + x, 100 - y).
  HostViewport viewport{host.scene, ViewKind::Top, 200, 200, 1.0f};
};

TEST_F(SnapTest, OriginSnapsWithinTheStrength) {
  struct Case {
    const char* name;
    Point3 position;
    IPoint2 cursor;
    int strength;
    DWORD flags;
    bool suspend;
    bool snaps;
  };
  const Case cases[] = {
      {"on the origin", Point3(5, 6, 7), IPoint2(105, 94), 8, 0, false, true},
      {"exactly the strength away", Point3(), IPoint2(108, 100), 8, 0, false, true},
      {"one pixel beyond", Point3(), IPoint2(109, 100), 8, 0, false, false},
      {"distance 8.49 counts as 8", Point3(), IPoint2(106, 106), 8, 0, false, true},
      {"distance 9.9 counts as 9", Point3(), IPoint2(107, 107), 8, 0, false, false},
      {"in creation", Point3(), IPoint2(100, 100), 8, 0, true, false},
      {"0.001 above the plane, in plane", Point3(0, 0, 0.001f), IPoint2(100, 100), 8, SNAP_IN_PLANE,
       false, false},
      {"0.00005 above the plane, in plane", Point3(0, 0, 0.00005f), IPoint2(100, 100), 8,
       SNAP_IN_PLANE, false, true},
      {"0.001 above the plane, in 3-D", Point3(0, 0, 0.001f), IPoint2(100, 100), 8, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (HostNode* node : host.scene.Nodes()) node->Delete(0, 0);
    HostNode* node = AddHelper("Helper", c.position,
                               [&](DummyHelper& helper) { helper.suspendSnap = c.suspend; });
    SnapInfo snap;
    ASSERT_EQ(viewport.SnapToObjects(0, c.cursor, c.strength, c.flags, snap), c.snaps);
    if (!c.snaps) continue;
    EXPECT_EQ(snap.priority, 1);
    EXPECT_EQ(snap.bestWorld, c.position) << "the node's position";
    EXPECT_EQ(snap.bestScreen.x, 100.0f + c.position.x);
    EXPECT_EQ(snap.bestScreen.y, 100.0f - c.position.y);
    EXPECT_LE(snap.bestDist, c.strength);
    (void)node;
  }
}

// The record keeps the best point so far: a better (lower) priority wins at any distance in
// reach, the same priority only when nearer, a worse one never.
TEST_F(SnapTest, PrioritiesAndDistancesDecide) {
  struct Case {
    const char* name;
    int vertPriority, bestPriority, bestDist;
    bool taken;
  };
  const Case cases[] = {
      {"better priority, farther", 1, 2, 0, true}, {"same priority, nearer", 2, 2, 6, true},
      {"same priority, as near", 2, 2, 5, false},  {"worse priority", 3, 2, 1000, false},
      {"vertex snapping off", 0, 2, 1000, false},  {"negative priority", -1, 2, 1000, false},
  };
  HostNode* node = AddHelper("Helper", Point3(3, 4, 0));  // 5 pixels from the cursor
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SnapInfo snap;
    snap.vertPriority = c.vertPriority;
    snap.priority = c.bestPriority;
    snap.bestDist = c.bestDist;
    snap.bestWorld = Point3(-1, -1, -1);
    IPoint2 cursor(100, 100);
    node->GetObjectRef()->Snap(0, node, &snap, &cursor, &viewport);
    if (!c.taken) {
      EXPECT_EQ(snap.priority, c.bestPriority);
      EXPECT_EQ(snap.bestDist, c.bestDist);
      EXPECT_EQ(snap.bestWorld, Point3(-1, -1, -1));
      continue;
    }
    EXPECT_EQ(snap.priority, c.vertPriority);
    EXPECT_EQ(snap.bestDist, 5);
    EXPECT_EQ(snap.bestWorld, Point3(3, 4, 0));
    EXPECT_EQ(snap.bestScreen.x, 103.0f);
    EXPECT_EQ(snap.bestScreen.y, 96.0f);
  }
}

TEST_F(SnapTest, TheNearestHelperWins) {
  AddHelper("Far", Point3(6, 0, 0));
  AddHelper("Near", Point3(0, 2, 0));
  AddHelper("Farther", Point3(-7, 0, 0));
  SnapInfo snap;
  ASSERT_TRUE(viewport.SnapToObjects(0, IPoint2(100, 100), 8, 0, snap));
  EXPECT_EQ(snap.bestWorld, Point3(0, 2, 0));
  EXPECT_EQ(snap.bestDist, 2);
}

// With object snapping on, the host's SnapPoint lands on a helper's origin; a helper in creation
// offers nothing, so the point stays on the construction plane.
TEST_F(SnapTest, SnapPointUsesTheHelpersWhenObjectSnapIsOn) {
  HostNode* node = AddHelper("Helper", Point3(5, 5, 0));
  viewport.snapSettings.objectSnap = true;
  IPoint2 out;
  EXPECT_EQ(viewport.SnapPoint(IPoint2(103, 97), out, nullptr, 0), Point3(5, 5, 0));
  EXPECT_EQ(out, IPoint2(105, 95));
  HelperOf(node).suspendSnap = 1;
  EXPECT_EQ(viewport.SnapPoint(IPoint2(103, 97), out, nullptr, 0), Point3(3, 3, 0));
  EXPECT_EQ(out, IPoint2(103, 97));
}
