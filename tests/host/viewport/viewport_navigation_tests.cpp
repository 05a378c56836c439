// Moving the view of a viewport: a view's target, the wheel's zoom at the cursor and the middle
// button's pan through the view panel's real windows, and zoom extents over the scene's boxes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host_test.h"
#include "mesh_builders.h"
#include "scene/scene_objects.h"
#include "viewport/viewport_input.h"
#include "viewport/viewport_navigation.h"

namespace {
const int kSide = 200;

ScreenPoint On(const ViewProjection& view, const Point3& world) {
  ScreenPoint screen = {0, 0, 0};
  EXPECT_TRUE(view.Project(world, screen));
  return screen;
}

// The world point of the construction plane under a pixel.
Point3 Under(const ViewProjection& view, int x, int y) {
  Point3 world;
  EXPECT_TRUE(view.PlanePoint(x, y, view.ConstructionPlane(), world));
  return world;
}

class ViewportNavigationTest : public HostTest {
 protected:
  void SetUp() override { ASSERT_TRUE(SizeViewports(host.windows, host.viewports, kSide, kSide)); }
  HWND Window(int i) { return host.viewports.Window(i); }
  const ViewProjection& View(int i) { return host.viewports.Viewport(i).Projection(); }
  void Wheel(int i, int x, int y, int delta) {
    POINT screen = {x, y};
    ClientToScreen(Window(i), &screen);
    SendMessageA(Window(i), WM_MOUSEWHEEL, MAKEWPARAM(0, delta), MAKELPARAM(screen.x, screen.y));
  }
  void MiddleDrag(int i, POINT from, POINT to) {
    SendMessageA(Window(i), WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(from.x, from.y));
    SendMessageA(Window(i), WM_MOUSEMOVE, MK_MBUTTON,
                 MAKELPARAM((from.x + to.x) / 2, (from.y + to.y) / 2));
    SendMessageA(Window(i), WM_MOUSEMOVE, MK_MBUTTON, MAKELPARAM(to.x, to.y));
    SendMessageA(Window(i), WM_MBUTTONUP, 0, MAKELPARAM(to.x, to.y));
  }
};
}  // namespace

TEST(ViewTargetTest, TheTargetIsWhatTheCenterShowsInEveryView) {
  const Point3 target(30, -20, 10);
  for (ViewKind kind : kViewKinds) {
    SCOPED_TRACE(ViewKeyword(kind));
    ViewProjection view(kind, 201, 151, 2.0f, target);
    ScreenPoint center = On(view, target);
    EXPECT_NEAR(center.x, 100, 1e-3);
    EXPECT_NEAR(center.y, 75, 1e-3);
    EXPECT_NEAR(view.PixelSize(target), 2.0f, 1e-4) << "the zoom is taken at the target";
    // Away from the origin, the view shows what the origin's view shows shifted by the target.
    ViewProjection atOrigin(kind, 201, 151, 2.0f);
    ScreenPoint moved = On(view, Point3(40, -20, 10)), original = On(atOrigin, Point3(10, 0, 0));
    EXPECT_NEAR(moved.x, original.x, 1e-3);
    EXPECT_NEAR(moved.y, original.y, 1e-3);
  }
  ViewProjection unusable(ViewKind::Top, 10, 10, 1.0f, Point3(NAN, 0, 0));
  EXPECT_TRUE(unusable.Target() == Point3());
}

// The centre pixel of every view lies over the target: on the construction plane through the
// origin, that is the origin itself, to the float (the ray's sum in float missed it by 8.6e-06).
TEST(ViewTargetTest, TheCentrePixelIsOverTheOriginInEveryView) {
  for (ViewKind kind : kViewKinds) {
    SCOPED_TRACE(ViewKeyword(kind));
    ViewProjection view(kind, 640, 480, 1.0f);
    const Point3 world = Under(view, 320, 240);
    EXPECT_LT(Length(world), 1e-9f) << world.x << " " << world.y << " " << world.z;
  }
}

TEST_F(ViewportNavigationTest, TheWheelZoomsAboutTheCursorInTheOrthographicViews) {
  const Point3 before = Under(View(0), 150, 40);
  Wheel(0, 150, 40, WHEEL_DELTA);
  EXPECT_FLOAT_EQ(View(0).Zoom(), 1.0f / kWheelZoomFactor);
  Point3 after = Under(View(0), 150, 40);
  EXPECT_NEAR(after.x, before.x, 0.01);
  EXPECT_NEAR(after.y, before.y, 0.01);
  Wheel(0, 150, 40, -WHEEL_DELTA / 2);  // half a notch does nothing yet
  EXPECT_FLOAT_EQ(View(0).Zoom(), 1.0f / kWheelZoomFactor);
  Wheel(0, 150, 40, -WHEEL_DELTA / 2 - 2 * WHEEL_DELTA);
  EXPECT_NEAR(View(0).Zoom(), kWheelZoomFactor * kWheelZoomFactor, 1e-5);
  EXPECT_NEAR(Under(View(0), 150, 40).x, before.x, 0.01);

  const Point3 target = View(3).Target();
  Wheel(3, 20, 20, WHEEL_DELTA);
  EXPECT_FLOAT_EQ(View(3).Zoom(), 1.0f / kWheelZoomFactor);
  EXPECT_TRUE(View(3).Target() == target) << "the perspective view zooms about its centre";
  for (int i = 0; i < 200; i++) Wheel(1, 100, 100, WHEEL_DELTA);
  EXPECT_EQ(View(1).Zoom(), kSmallestZoom);
}

TEST_F(ViewportNavigationTest, TheWheelZoomsTheViewportUnderTheCursorWhicheverHasTheFocus) {
  SetWindowPos(host.windows.Main(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetFocus(Window(0));
  POINT overFront = {100, 100};
  ClientToScreen(Window(1), &overFront);
  SendMessageA(Window(0), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA),
               MAKELPARAM(overFront.x, overFront.y));
  EXPECT_FLOAT_EQ(View(1).Zoom(), 1.0f / kWheelZoomFactor);
  EXPECT_FLOAT_EQ(View(0).Zoom(), 1.0f) << "the viewport with the focus stays as it was";
}

TEST_F(ViewportNavigationTest, TheMiddleButtonDragsTheSceneAlongWithTheMouse) {
  for (int i : {0, 1, 2, 3}) {
    SCOPED_TRACE(ViewLabel(kViewKinds[i]));
    const Point3 point = View(i).Target();  // at the centre: (100, 100)
    MiddleDrag(i, POINT{100, 100}, POINT{130, 80});
    ScreenPoint moved = On(View(i), point);
    EXPECT_NEAR(moved.x, 130, 0.01);
    EXPECT_NEAR(moved.y, 80, 0.01);
    EXPECT_EQ(GetCapture(), nullptr);
  }
  EXPECT_TRUE(host.scene.Selection().empty()) << "panning selects nothing";
}

TEST_F(ViewportNavigationTest, ZoomExtentsFitsTheBoxOfTheScenesMeshes) {
  HostViewport& top = host.viewports.Viewport(0);
  EXPECT_FALSE(ZoomExtents(top, host.scene, 0)) << "an empty scene";
  EXPECT_EQ(top.Projection().Zoom(), 1.0f);
  // A mesh standing upright shows as a point from the top: only the view's centre moves.
  HostNode* upright = AddMeshNode(
      "Upright", MakeMesh({Point3(0, 0, 0), Point3(0, 0, 50), Point3(0, 0, 100)}, {{0, 1, 2, 0}}));
  EXPECT_TRUE(ZoomExtents(top, host.scene, 0));
  EXPECT_EQ(top.Projection().Zoom(), 1.0f);
  EXPECT_TRUE(top.Projection().Target() == Point3(0, 0, 50));
  upright->Delete(0, 1);
  // A mesh from (0, 0, 0) to (400, 100, 0): 400 units across 80% of 200 pixels from the top,
  // 100 units across from the left.
  AddMeshNode("Wide",
              MakeMesh({Point3(0, 0, 0), Point3(400, 0, 0), Point3(400, 100, 0)}, {{0, 1, 2, 0}}));
  EXPECT_TRUE(ZoomExtents(top, host.scene, 0));
  EXPECT_FLOAT_EQ(top.Projection().Zoom(), 400.0f / (kZoomExtentsFill * kSide));
  EXPECT_TRUE(top.Projection().Target() == Point3(200, 50, 0));
  EXPECT_NEAR(On(top.Projection(), Point3(400, 0, 0)).x, 100 + kZoomExtentsFill * 100, 1e-3);
  HostViewport& left = host.viewports.Viewport(2);
  EXPECT_TRUE(ZoomExtents(left, host.scene, 0));
  EXPECT_FLOAT_EQ(left.Projection().Zoom(), 100.0f / (kZoomExtentsFill * kSide));
}
