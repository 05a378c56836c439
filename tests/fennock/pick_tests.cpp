// Picking helpers in the host's viewports: points, crossing areas and window areas, the
// helpers' own HitTest answers, and what the host selects.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "viewport_fixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PickTest : public HelperViewportTest {
 protected:
  // A 20-unit cube helper at the origin in a 200 x 200 top view at zoom 0.5: its outline is the
  // square (80, 80)-(120, 120), its tripod runs to (140, 100) and (100, 60).
  void SetUp() override {
    HelperViewportTest::SetUp();
    helper = AddHelper("Helper", Point3());
  }
  std::vector<HostNode*> PickPoint(int x, int y) {
    PickArea area;
    area.points[0] = IPoint2(x, y);
    return viewport.Pick(0, area);
  }
  std::vector<HostNode*> PickRect(int x0, int y0, int x1, int y1, bool crossing) {
    PickArea area;
    area.type = RECT_RGN;
    area.crossing = crossing;
    area.points[0] = IPoint2(x0, y0);
    area.points[1] = IPoint2(x1, y1);
    return viewport.Pick(0, area);
  }

  HostNode* helper = nullptr;
  HostViewport viewport{host.scene, ViewKind::Top, 200, 200, 0.5f};
};

TEST_F(PickTest, PointPickHitsWithinFourPixelsOfALine) {
  struct Case {
    int x, y;
    bool hit;
    const char* where;
  };
  const Case cases[] = {
      {90, 120, true, "on the bottom edge"},
      {90, 124, true, "4 pixels below it"},
      {90, 126, false, "6 pixels below it"},
      {90, 114, false, "6 pixels inside it"},
      {76, 110, true, "4 pixels left of the left edge"},
      {74, 110, false, "6 pixels left of it"},
      {100, 100, true, "on the marker"},
      {130, 104, true, "4 pixels below the x shaft"},
      {130, 106, false, "6 pixels below the x shaft"},
      {150, 100, false, "6 pixels past the x arrow's label"},
      {146, 100, true, "by the x label"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    EXPECT_EQ(PickPoint(c.x, c.y).size(), c.hit ? 1u : 0u);
  }
}

TEST_F(PickTest, HiddenPartsAreNotPicked) {
  HelperOf(helper).showBoundingObject = 0;
  EXPECT_THAT(PickPoint(90, 120), IsEmpty()) << "the box is hidden";
  EXPECT_THAT(PickPoint(130, 100), ElementsAre(helper));
  HelperOf(helper).showAxisTripod = 0;
  EXPECT_THAT(PickPoint(130, 100), IsEmpty()) << "the tripod is hidden";
  EXPECT_THAT(PickPoint(102, 98), ElementsAre(helper)) << "the marker is always there";
}

// The helper's box in this view: the tripod points (0 to 20 units on each axis, 4 behind) with a
// margin of 10 units, and the cube's corners: pixels (72, 40)-(160, 128).
TEST_F(PickTest, WindowPicksOnlyHelpersWhollyInside) {
  EXPECT_THAT(PickRect(60, 30, 170, 140, false), ElementsAre(helper));
  EXPECT_THAT(PickRect(170, 140, 60, 30, false), ElementsAre(helper)) << "corners in any order";
  EXPECT_THAT(PickRect(60, 30, 130, 140, false), IsEmpty()) << "holds only the cube";
  EXPECT_THAT(PickRect(72, 40, 160, 128, false), ElementsAre(helper)) << "the box's own pixels";
  EXPECT_THAT(PickRect(73, 40, 160, 128, false), IsEmpty());
}

TEST_F(PickTest, CrossingPicksWhatTouchesALine) {
  EXPECT_THAT(PickRect(75, 85, 85, 95, true), ElementsAre(helper)) << "across the left edge";
  EXPECT_THAT(PickRect(86, 108, 92, 114, true), IsEmpty()) << "inside the square, off every line";
  EXPECT_THAT(PickRect(10, 10, 190, 190, true), ElementsAre(helper)) << "around everything";
}

TEST_F(PickTest, CircleAreasPickAsRectanglesDo) {
  PickArea area;
  area.type = CIRCLE_RGN;
  area.points[0] = IPoint2(100, 100);
  area.points[1] = IPoint2(100, 190);  // radius 90: holds the whole box
  area.crossing = false;
  EXPECT_THAT(viewport.Pick(0, area), ElementsAre(helper));
  area.points[1] = IPoint2(100, 150);  // radius 50: the box's corner (160, 40) lies outside
  EXPECT_THAT(viewport.Pick(0, area), IsEmpty());
  area.crossing = true;
  area.points[0] = IPoint2(60, 100);
  area.points[1] = IPoint2(60, 116);  // reaches to 76 with its radius, 80 with the tolerance
  EXPECT_THAT(viewport.Pick(0, area), ElementsAre(helper));
  area.points[1] = IPoint2(60, 114);
  EXPECT_THAT(viewport.Pick(0, area), IsEmpty());
}

// Asked itself, the helper answers a window area (not crossing) with a hit wherever it lies: the
// host has found its box inside the area first. A point or crossing area needs a line in reach.
TEST_F(PickTest, HitTestAnswersWindowAreasWithAHit) {
  Object* object = helper->GetObjectRef();
  IPoint2 farAway[2] = {IPoint2(0, 0), IPoint2(10, 10)};
  EXPECT_EQ(object->HitTest(0, helper, RECT_RGN, 0, 0, farAway, &viewport), 1);
  EXPECT_EQ(object->HitTest(0, helper, CIRCLE_RGN, 0, 0, farAway, &viewport), 1);
  EXPECT_EQ(object->HitTest(0, helper, RECT_RGN, 1, 0, farAway, &viewport), 0);
  EXPECT_EQ(object->HitTest(0, helper, POINT_RGN, 0, 0, farAway, &viewport), 0)
      << "a point region is tested whatever its crossing flag";
  IPoint2 onEdge[2] = {IPoint2(90, 120), IPoint2(90, 120)};
  EXPECT_EQ(object->HitTest(0, helper, POINT_RGN, 0, 0, onEdge, &viewport), 1);
}

TEST_F(PickTest, HitTestDrawsInPickModeAndRestoresTheLimits) {
  host.recorder.Clear();
  viewport.Graphics().RecordInto(&host.recorder);
  IPoint2 point[1] = {IPoint2(90, 120)};
  EXPECT_EQ(helper->GetObjectRef()->HitTest(0, helper, POINT_RGN, 1, 0, point, &viewport), 1);
  viewport.Graphics().RecordInto(nullptr);
  std::vector<std::string> calls = host.recorder.Lines();
  ASSERT_GE(calls.size(), 6u);
  EXPECT_EQ(calls[0], "setTransform([1 0 0; 0 1 0; 0 0 1; 0 0 0])");
  EXPECT_EQ(calls[1], "setRndLimits(0x1021)") << "illumination off, pick mode on";
  EXPECT_EQ(calls[2], "setHitRegion(type=1 crossing=1 epsilon=4 pt=90 120 rect=0 0 0 0 radius=0)");
  EXPECT_EQ(calls[3], "clearHitCode()");
  EXPECT_THAT(Only(calls, {"setColor"}),
              ElementsAre("setColor(line 0.5 0.5 0.5)", ::testing::StartsWith("setColor(text"),
                          ::testing::StartsWith("setColor(line")))
      << "the box in its own colour whatever the node's state, and no marker colour";
  EXPECT_EQ(calls[calls.size() - 3], "marker(0 0 0 type=4)");
  EXPECT_EQ(calls[calls.size() - 2], "setRndLimits(0x23)");
  EXPECT_EQ(calls.back(), "checkHitCode(hit=1)");
  EXPECT_EQ(viewport.Graphics().getRndLimits(), kDefaultRndLimits);
}

TEST_F(PickTest, PickingDrawsNothing) {
  viewport.Redraw(0);
  std::vector<uint32_t> before(viewport.Picture().Pixels(),
                               viewport.Picture().Pixels() + 200 * 200);
  PickPoint(90, 120);
  PickRect(10, 10, 190, 190, true);
  std::vector<uint32_t> after(viewport.Picture().Pixels(), viewport.Picture().Pixels() + 200 * 200);
  EXPECT_TRUE(before == after);
}

TEST_F(PickTest, FrozenHelpersAreNotPicked) {
  helper->SetFrozen(true);
  EXPECT_THAT(PickPoint(90, 120), IsEmpty());
  EXPECT_THAT(PickRect(60, 30, 170, 140, false), IsEmpty());
}

// A click in the host's Top viewport selects the helper drawn there; a click on nothing clears
// the selection; a drag across the outline with Ctrl held selects by crossing, in either
// direction, and without Ctrl as a window.
TEST_F(PickTest, ClicksInTheViewPanelSelectWhatWasHit) {
  HWND top = host.viewports.Window(0);
  const ViewProjection& view = host.viewports.Viewport(0).Projection();
  int centerX = view.Width() / 2, centerY = view.Height() / 2;
  // Zoom 1: the cube's bottom edge lies 10 pixels below the centre.
  auto press = [&](int x0, int y0, int x1, int y1, WPARAM keys) {
    SendMessageA(top, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(x0, y0));
    SendMessageA(top, WM_LBUTTONUP, keys, MAKELPARAM(x1, y1));
  };
  press(centerX - 5, centerY + 10, centerX - 5, centerY + 11, 0);
  EXPECT_THAT(host.scene.Selection(), ElementsAre(helper));
  press(5, view.Height() - 5, 5, view.Height() - 5, 0);
  EXPECT_THAT(host.scene.Selection(), IsEmpty());
  // Over the left edge of the cube, which the rectangle does not hold.
  const struct {
    const char* name;
    int x0, x1;
    WPARAM keys;
    bool selected;
  } drags[] = {
      {"right to left with Ctrl: crossing", centerX - 5, centerX - 15, MK_CONTROL, true},
      {"left to right with Ctrl: crossing", centerX - 15, centerX - 5, MK_CONTROL, true},
      {"right to left: a window", centerX - 5, centerX - 15, 0, false},
      {"left to right: a window", centerX - 15, centerX - 5, 0, false},
  };
  for (const auto& drag : drags) {
    SCOPED_TRACE(drag.name);
    press(drag.x0, centerY + 5, drag.x1, centerY - 5, drag.keys);
    EXPECT_EQ(host.scene.Selection().size(), drag.selected ? 1u : 0u);
  }
}

TEST_F(PickTest, AClickSelectsTheHelperOnTop) {
  HostNode* second = AddHelper("Second", Point3());
  EXPECT_THAT(PickPoint(90, 120), ElementsAre(helper, second));
  SelectPicked(host.scene, PickPoint(90, 120), true);
  EXPECT_THAT(host.scene.Selection(), ElementsAre(second));
  SelectPicked(host.scene, PickRect(60, 30, 170, 140, false), false);
  EXPECT_THAT(host.scene.Selection(), ElementsAre(helper, second));
}
