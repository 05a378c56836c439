// The boxes a helper gives the host: the tripod points with a margin and the cube's corners, in
// world and object coordinates, the single point for zoom extents, and the box of a helper that
// shows nothing.
#include <gtest/gtest.h>

#include "viewport_fixture.h"

namespace {
// A view whose screen scale factor is zero, with the host's graphics window.
class ZeroScaleView : public ViewExp {
 public:
  explicit ZeroScaleView(HostViewport& hostViewport) : viewport(hostViewport) {}
  GraphicsWindow* getGW() override { return viewport.getGW(); }
  float GetScreenScaleFactor(const Point3) override { return 0.0f; }
  Point3 SnapPoint(const IPoint2& in, IPoint2& out, Matrix3* plane, DWORD flags) override {
    return viewport.SnapPoint(in, out, plane, flags);
  }
  void SnapPreview(const IPoint2& in, IPoint2& out, Matrix3* plane, DWORD flags) override {
    viewport.SnapPreview(in, out, plane, flags);
  }

 private:
  HostViewport& viewport;
};

void ExpectBox(const Box3& box, const Point3& low, const Point3& high) {
  for (int i = 0; i < 3; i++) {
    EXPECT_NEAR(box.pmin[i], low[i], 1e-4) << "minimum " << i;
    EXPECT_NEAR(box.pmax[i], high[i], 1e-4) << "maximum " << i;
  }
}
}  // namespace

class BoxTest : public HelperViewportTest {};

// Top views at several zooms; s is the screen scale 0.005 x 400 x zoom, a = 20 s the scaled axis
// length, and the margin 10 / s.
TEST_F(BoxTest, BoxHoldsTripodPointsMarginAndCorners) {
  struct Case {
    const char* name;
    float zoom;
    float edgeLength;
    bool showBox, showTripod;
    float low, high;  // the local box on every axis, in object units
  };
  const Case cases[] = {
      // s = 2: tripod -8..40, margin 5; corners +-10.1 lie inside.
      {"zoom 1", 1.0f, 20.0f, true, true, -13.0f, 45.0f},
      // s = 0.5: tripod -2..10, margin 20 (a product would give 5).
      {"zoom 0.25", 0.25f, 20.0f, true, true, -22.0f, 30.0f},
      {"tripod hidden", 1.0f, 20.0f, true, false, -13.0f, 45.0f},
      {"box hidden", 1.0f, 20.0f, false, true, -13.0f, 45.0f},
      {"corners beyond the tripod", 1.0f, 60.0f, true, true, -30.1f, 45.0f},
      // s = 8: tripod -32..160, margin 1.25; the corners +-0.1 are inside.
      {"edge length 0", 4.0f, 0.0f, true, true, -33.25f, 161.25f},
      // s = 0.02: tripod -0.08..0.4, margin 500.
      {"small scale", 0.01f, 0.0f, true, false, -500.08f, 500.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (HostNode* node : host.scene.Nodes()) node->Delete(0, 0);
    HostNode* node = AddHelper("Helper", Point3(5, 6, 7), [&](DummyHelper& helper) {
      helper.edgeLength = c.edgeLength;
      helper.showBoundingObject = c.showBox;
      helper.showAxisTripod = c.showTripod;
    });
    HostViewport viewport(host.scene, ViewKind::Top, 200, 200, c.zoom);
    NodeBoxes boxes = viewport.Boxes(0, node, false);
    ExpectBox(boxes.local, Point3(c.low, c.low, c.low), Point3(c.high, c.high, c.high));
    ExpectBox(boxes.world, Point3(c.low + 5, c.low + 6, c.low + 7),
              Point3(c.high + 5, c.high + 6, c.high + 7));
  }
}

TEST_F(BoxTest, EdgeLengthZeroStillHoldsTheTinyCorners) {
  HostNode* node = AddHelper("Helper", Point3(), [](DummyHelper& helper) {
    helper.edgeLength = 0.0f;
    helper.axisLength = 0.0f;  // the tripod shrinks to the origin: only margin and corners
  });
  HostViewport viewport(host.scene, ViewKind::Top, 200, 200, 1000.0f);  // margin 10 / 2000
  ExpectBox(viewport.Boxes(0, node, false).local, Point3(-0.1f, -0.1f, -0.1f),
            Point3(0.1f, 0.1f, 0.1f));
}

// The world box follows the node's rotation; the local box stays in object axes, with the screen
// scale of the object's world position.
TEST_F(BoxTest, WorldBoxFollowsTheTransform) {
  HostNode* node =
      AddHelper("Turned", Point3(), [](DummyHelper& helper) { helper.showBoundingObject = 0; });
  Matrix3 turned(Point3(0, 1, 0), Point3(-1, 0, 0), Point3(0, 0, 1), Point3(100, 0, 0));
  node->PlaceNodeTM(turned);  // object x along world y, object y along world -x
  HostViewport viewport(host.scene, ViewKind::Top, 200, 200, 1.0f);
  NodeBoxes boxes = viewport.Boxes(0, node, false);
  ExpectBox(boxes.world, Point3(100 - 45, -13, -13), Point3(100 + 13, 45, 45));
  ExpectBox(boxes.local, Point3(-13, -13, -13), Point3(45, 45, 45));
}

TEST_F(BoxTest, PerspectiveScaleIsTakenAtTheObjectsPosition) {
  HostNode* node = AddHelper("Far", Point3(-300, 300, -300),
                             [](DummyHelper& helper) { helper.showBoundingObject = 0; });
  HostViewport viewport(host.scene, ViewKind::Persp, 400, 300, 1.0f);
  float s = 0.005f * viewport.GetScreenScaleFactor(Point3(-300, 300, -300));
  ASSERT_GT(s, 2.0f) << "farther from the eye than the origin";
  float a = 20.0f * s, margin = 10.0f / s;
  ExpectBox(viewport.Boxes(0, node, false).local,
            Point3(-0.2f * a - margin, -0.2f * a - margin, -0.2f * a - margin),
            Point3(a + margin, a + margin, a + margin));
}

TEST_F(BoxTest, ZeroScreenScaleCountsAsOne) {
  HostNode* node = AddHelper("Helper", Point3(1, 2, 3),
                             [](DummyHelper& helper) { helper.showBoundingObject = 0; });
  HostViewport viewport(host.scene, ViewKind::Top, 200, 200, 1.0f);
  ZeroScaleView zero(viewport);
  Box3 box;
  node->GetObjectRef()->GetLocalBoundBox(0, node, &zero, box);
  ExpectBox(box, Point3(-14, -14, -14), Point3(30, 30, 30));  // a = 20, margin 10
  // The tripod itself is drawn at the zero scale, as a point at the origin.
  host.recorder.Clear();
  viewport.Graphics().RecordInto(&host.recorder);
  node->GetObjectRef()->Display(0, node, &zero, 0);
  viewport.Graphics().RecordInto(nullptr);
  EXPECT_EQ(Only(host.recorder.Lines(), {"setTransform"})[1],
            "setTransform([0 0 0; 0 0 0; 0 0 0; 1 2 3])");
}

// With EXT_DISP_ZOOM_EXT the host zooms to where the helper stands, whatever its size.
TEST_F(BoxTest, ZoomExtentsWorldBoxIsTheHelpersPosition) {
  HostNode* node =
      AddHelper("Helper", Point3(5, 6, 7), [](DummyHelper& helper) { helper.edgeLength = 500.0f; });
  HostViewport viewport(host.scene, ViewKind::Front, 200, 200, 3.0f);
  NodeBoxes boxes = viewport.Boxes(0, node, true);
  EXPECT_EQ(boxes.world.pmin, Point3(5, 6, 7));
  EXPECT_EQ(boxes.world.pmax, Point3(5, 6, 7));
  EXPECT_NEAR(boxes.local.pmax.x, 250.1f, 1e-3) << "the local box is as ever";
  EXPECT_EQ(HelperOf(node).extDispFlags, EXT_DISP_NONE) << "the host takes the flag back";
  HelperOf(node).SetExtendedDisplay(EXT_DISP_ZOOM_EXT);
  EXPECT_EQ(HelperOf(node).extDispFlags, EXT_DISP_ZOOM_EXT);
}

// A helper that shows neither its box nor its tripod is measured as the point where it stands:
// its position in the world, its origin in object space.
TEST_F(BoxTest, HiddenHelperBoxIsWhereItStands) {
  HostNode* node = AddHelper("Hidden", Point3(5, 6, 7), [](DummyHelper& helper) {
    helper.showBoundingObject = 0;
    helper.showAxisTripod = 0;
  });
  HostViewport viewport(host.scene, ViewKind::Top, 200, 200, 1.0f);
  NodeBoxes boxes = viewport.Boxes(0, node, false);
  EXPECT_EQ(boxes.world.pmin, Point3(5, 6, 7));
  EXPECT_EQ(boxes.world.pmax, Point3(5, 6, 7));
  EXPECT_EQ(boxes.local.pmin, Point3(0, 0, 0));
  EXPECT_EQ(boxes.local.pmax, Point3(0, 0, 0));
}
