// The pixels of helpers that the host's viewports render.
#include <gtest/gtest.h>

#include "viewport_fixture.h"

class RenderTest : public HelperViewportTest {
 protected:
  uint32_t Background() const { return PackColor(GetUIColor(UI_COLOR_VIEWPORT_BACKGROUND)); }
  uint32_t Tripod() const { return PackColor(GetUIColor(UI_COLOR_FROZEN)); }
};

// A 20-unit cube at the origin in a 200 x 200 top view at zoom 0.5: its outline is the square
// (80, 80)-(120, 120) in the helper's colour, its X marker at (100, 100).
TEST_F(RenderTest, CubeOutlineAndMarkerLandOnTheirPixels) {
  AddHelper("Cube", Point3(),
            [](DummyHelper& helper) { helper.objectColor = Point3(1.0f, 0.5f, 0.2f); });
  HostViewport viewport(host.scene, ViewKind::Top, 200, 200, 0.5f);
  viewport.Redraw(0);
  const PixelCanvas& picture = viewport.Picture();
  const uint32_t cube = 0xFF8033;  // trunc(c x 255 + 0.5): 255, 128, 51
  for (int i = 80; i <= 120; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(picture.At(i, 120), cube);  // bottom edge, below the tripod
    EXPECT_EQ(picture.At(80, i), cube);   // left edge
    if (i != 100) {  // the tripod's x and y shafts cross the right and top edges at 100
      EXPECT_EQ(picture.At(120, i), cube);
      EXPECT_EQ(picture.At(i, 80), cube);
    }
    if (i != 100) {  // the y shaft goes on up to 60
      EXPECT_EQ(picture.At(i, 79), Background());
    }
    EXPECT_EQ(picture.At(79, i), Background());
    EXPECT_EQ(picture.At(i, 121), Background());
  }
  EXPECT_EQ(picture.At(120, 100), Tripod());
  EXPECT_EQ(picture.At(85, 115), Background()) << "the square is hollow";
  const uint32_t marker = PackColor(GetUIColor(UI_COLOR_MARKER));
  for (int d = -3; d <= 3; d++) {
    EXPECT_EQ(picture.At(100 + d, 100 + d), marker);
    EXPECT_EQ(picture.At(100 + d, 100 - d), marker);
  }
  EXPECT_EQ(picture.At(104, 104), Background()) << "the X is 7 pixels wide";
}

// The tripod keeps its drawn size whatever the zoom: the x shaft runs from the origin's pixel 40
// pixels to the right, the y shaft 40 pixels up.
TEST_F(RenderTest, TripodIsFortyPixelsLongAtEveryZoom) {
  AddHelper("Tripod", Point3(), [](DummyHelper& helper) { helper.showBoundingObject = 0; });
  for (float zoom : {0.5f, 1.0f, 4.0f}) {
    SCOPED_TRACE(zoom);
    HostViewport viewport(host.scene, ViewKind::Top, 200, 200, zoom);
    viewport.Redraw(0);
    const PixelCanvas& picture = viewport.Picture();
    for (int i = 4; i <= 40; i++) {
      EXPECT_EQ(picture.At(100 + i, 100), Tripod()) << "x shaft at " << i;
      EXPECT_EQ(picture.At(100, 100 - i), Tripod()) << "y shaft at " << i;
    }
    EXPECT_EQ(picture.At(141, 100), Background());
    EXPECT_EQ(picture.At(100, 59), Background());
    // The heads' strokes end at 0.9 of the length, 0.1 of it aside.
    EXPECT_EQ(picture.At(136, 96), Tripod());
    EXPECT_EQ(picture.At(136, 104), Tripod());
  }
}

TEST_F(RenderTest, SelectedAndFrozenHelpersShowTheirState) {
  struct Case {
    const char* name;
    bool selected, frozen;
    Point3 expected;
  };
  const Point3 own(1.0f, 0.0f, 0.0f);
  const Case cases[] = {
      {"plain", false, false, own},
      {"selected", true, false, GetUIColor(UI_COLOR_SELECTION)},
      {"frozen", false, true, GetUIColor(UI_COLOR_FROZEN)},
      {"selected and frozen", true, true, GetUIColor(UI_COLOR_SELECTION)},
  };
  HostNode* node =
      AddHelper("Helper", Point3(), [&](DummyHelper& helper) { helper.objectColor = own; });
  HostViewport viewport(host.scene, ViewKind::Top, 200, 200, 0.5f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.scene.ClearSelection();
    if (c.selected) host.scene.Select(node);
    node->SetFrozen(c.frozen);
    viewport.Redraw(0);
    EXPECT_EQ(viewport.Picture().At(90, 120), PackColor(c.expected));
  }
}

// The helper draws over what lies in front of it: its box and tripod ignore the depth test.
TEST_F(RenderTest, HelperLinesShowThroughNearerMeshes) {
  Mesh wall;
  wall.setNumVerts(2);
  wall.verts[0] = Point3(-50, -10, 50);
  wall.verts[1] = Point3(50, -10, 50);
  wall.setNumFaces(1);
  wall.faces[0].setVerts(0, 1, 0);
  wall.faces[0].setEdgeVisFlags(EDGE_A);
  AddHelper("Behind", Point3(), nullptr);
  AddMeshNode("Wall", wall, false)->SetWireColor(Point3(0, 1, 0));
  HostViewport viewport(host.scene, ViewKind::Top, 200, 200, 0.5f);
  viewport.Redraw(0);
  // The wall's line lies on the cube's bottom edge (y = -10), 40 units nearer the eye.
  EXPECT_EQ(viewport.Picture().At(90, 120), PackColor(Point3(0, 1, 0)));
  // Drawn after the wall, the cube's edge would hide behind it with the depth test on; the helper
  // turns the test off, so its edge is drawn over the wall.
  host.scene.Nodes()[0]->Delete(0, 0);
  AddHelper("Front", Point3(), nullptr);
  viewport.Redraw(0);
  EXPECT_EQ(viewport.Picture().At(90, 120), PackColor(Point3(0.5f, 0.5f, 0.5f)));
}
