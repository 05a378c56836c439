// The host's viewports: projection of the four views, the graphics window's drawing, clipping,
// depth test and pick regions, snapping to the construction plane, editable meshes, and the view
// panel's windows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "host_test.h"
#include "mesh_builders.h"
#include "viewport/viewport.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {
const uint32_t kBlack = 0;

// In a 200 x 200 top view at zoom 1, the world point at pixel (x, y).
Point3 AtPixel(double x, double y, double z = 0.0) {
  return Point3((float)(x - 100), (float)(100 - y), (float)z);
}

void Line(GraphicsWindow& gw, const Point3& a, const Point3& b) {
  Point3 points[2] = {a, b};
  gw.polyline(2, points, nullptr, 0, nullptr);
}

int CountPixels(const PixelCanvas& picture, uint32_t color) {
  int count = 0;
  for (int y = 0; y < picture.Height(); y++)
    for (int x = 0; x < picture.Width(); x++)
      if (picture.At(x, y) == color) count++;
  return count;
}
}  // namespace

class ViewportTest : public HostTest {
 protected:
  ViewportTest() { gw.setColor(LINE_COLOR, 1.0f, 1.0f, 1.0f); }
  HostViewport viewport{host.scene, ViewKind::Top, 200, 200, 1.0f};
  HostGraphicsWindow& gw = viewport.Graphics();
};

TEST_F(ViewportTest, EachViewPlacesWorldPointsOnItsPixels) {
  struct Case {
    ViewKind kind;
    Point3 world;
    int x, y;
  };
  // 201 x 151 pixels at zoom 2: the origin at (100, 75); one pixel is two units.
  const Case cases[] = {
      {ViewKind::Top, Point3(10, 4, 99), 105, 73},    // +X right, +Y up
      {ViewKind::Front, Point3(10, 99, 4), 105, 73},  // +X right, +Z up
      {ViewKind::Left, Point3(99, 10, 4), 95, 73},    // +Y left, +Z up
      {ViewKind::Top, Point3(-3, -3, 0), 99, 77},     // -1.5 rounds to -1, 1.5 to 2
      {ViewKind::Persp, Point3(0, 0, 0), 100, 75},    // the eye looks at the origin
      // +Z up; the eye looks down on it, so 10 units show as 4.13 pixels, not 5.
      {ViewKind::Persp, Point3(0, 0, 10), 100, 71},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ViewKeyword(c.kind));
    HostViewport view(host.scene, c.kind, 201, 151, 2.0f);
    IPoint3 screen;
    view.Graphics().transPoint(&c.world, &screen);
    EXPECT_EQ(screen.x, c.x);
    EXPECT_EQ(screen.y, c.y);
  }
}

TEST_F(ViewportTest, TransPointUsesTheCurrentTransform) {
  Matrix3 tm;
  tm.SetRow(0, Point3(0, 2, 0));  // object x along world y, twice as long
  tm.SetTrans(Point3(10, 0, 0));
  gw.setTransform(tm);
  Point3 p(5, 0, 0);
  IPoint3 screen;
  gw.transPoint(&p, &screen);
  EXPECT_EQ(screen.x, 110);
  EXPECT_EQ(screen.y, 90);
}

TEST_F(ViewportTest, PerspectiveHasNoScreenPointBehindTheEye) {
  HostViewport persp(host.scene, ViewKind::Persp, 200, 200, 1.0f);
  Point3 behind(1000, -1000, 1000);  // beyond the eye, seen from the origin
  IPoint3 screen;
  persp.Graphics().transPoint(&behind, &screen);
  EXPECT_EQ(screen.x, GW_OFF_SCREEN);
  EXPECT_EQ(screen.y, GW_OFF_SCREEN);
}

TEST_F(ViewportTest, ColorComponentsBecomeRoundedBytes) {
  struct Case {
    float component;
    int byte;
  };
  const Case cases[] = {{0.0f, 0},     {1.0f, 255}, {0.5f, 128}, {0.2f, 51},
                        {0.998f, 254}, {-0.5f, 0},  {1.5f, 255}, {NAN, 0}};
  for (const Case& c : cases) EXPECT_EQ(ColorByte(c.component), c.byte) << c.component;
  gw.setColor(LINE_COLOR, 0.2f, 0.5f, 1.0f);
  Line(gw, AtPixel(10, 10), AtPixel(20, 10));
  EXPECT_EQ(viewport.Picture().At(15, 10), 0x3380FFu);
}

TEST_F(ViewportTest, LinesAreClippedToThePicture) {
  Line(gw, AtPixel(-1e9, 50), AtPixel(1e9, 50));
  for (int x = 0; x < 200; x++) EXPECT_EQ(viewport.Picture().At(x, 50), 0xFFFFFFu) << x;
  EXPECT_EQ(CountPixels(viewport.Picture(), 0xFFFFFF), 200);
  Line(gw, AtPixel(-50, -50), AtPixel(-10, 300));  // wholly left of the picture
  Line(gw, AtPixel(NAN, 10), AtPixel(10, 10));
  Point3 infinite[2] = {AtPixel(10, 20), Point3(INFINITY, 0, 0)};
  gw.polyline(2, infinite, nullptr, 0, nullptr);
  EXPECT_EQ(CountPixels(viewport.Picture(), 0xFFFFFF), 200);
  // A diagonal from one corner out past the other steps through the pixels inside only.
  Line(gw, AtPixel(0, 0), AtPixel(1000, 1000));
  EXPECT_EQ(CountPixels(viewport.Picture(), 0xFFFFFF), 200 + 199);
  // A clipped line keeps its colours where they were along it: black at pixel -50, blue at 100,
  // so a third of the way at the picture's edge (within a step of the rounded ends).
  Point3 colors[2] = {Point3(0, 0, 0), Point3(0, 0, 1)};
  Point3 across[2] = {AtPixel(-50, 150), AtPixel(100, 150)};
  gw.polyline(2, across, colors, 0, nullptr);
  EXPECT_NEAR(BlueOf(viewport.Picture().At(0, 150)), 85, 2);
  EXPECT_EQ(viewport.Picture().At(100, 150), 0x0000FFu);
}

TEST_F(ViewportTest, PolylineFollowsClosedAndEdgeFlags) {
  Point3 square[4] = {AtPixel(10, 10), AtPixel(30, 10), AtPixel(30, 30), AtPixel(10, 30)};
  gw.polyline(4, square, nullptr, 0, nullptr);
  EXPECT_EQ(viewport.Picture().At(10, 20), kBlack) << "open: no line back to the first point";
  gw.polyline(4, square, nullptr, 1, nullptr);
  EXPECT_EQ(viewport.Picture().At(10, 20), 0xFFFFFFu);
  gw.setColor(LINE_COLOR, 1.0f, 0.0f, 0.0f);
  int edges[4] = {0, 1, 0, 1};
  gw.polyline(4, square, nullptr, 1, edges);
  EXPECT_EQ(viewport.Picture().At(20, 10), 0xFFFFFFu) << "line 0 hidden";
  EXPECT_EQ(viewport.Picture().At(30, 20), 0xFF0000u);
  EXPECT_EQ(viewport.Picture().At(10, 20), 0xFF0000u) << "the closing line is the last";
  Point3 colors[2] = {Point3(0, 0, 0), Point3(0, 0, 1)};
  Point3 ramp[2] = {AtPixel(100, 100), AtPixel(110, 100)};
  gw.polyline(2, ramp, colors, 0, nullptr);
  EXPECT_EQ(viewport.Picture().At(100, 100), 0x000000u);
  EXPECT_EQ(viewport.Picture().At(105, 100), 0x000080u) << "blended along the line";
  EXPECT_EQ(viewport.Picture().At(110, 100), 0x0000FFu);
}

// A line through the eye of the perspective view must not come back mirrored: only its part in
// front of the near plane is drawn, from the origin's pixel towards one edge.
TEST_F(ViewportTest, PerspectiveClipsLinesAtTheNearPlane) {
  HostViewport persp(host.scene, ViewKind::Persp, 200, 200, 1.0f);
  HostGraphicsWindow& window = persp.Graphics();
  window.setColor(LINE_COLOR, 1.0f, 1.0f, 1.0f);
  // From the origin to far behind the eye and to the right of it.
  const ViewProjection& view = persp.Projection();
  Point3 right = Normalize(Point3(1, 1, 0));
  Line(window, Point3(0, 0, 0), Point3(5000, -5000, 5000) + right * 50.0f);
  const PixelCanvas& picture = persp.Picture();
  int leftOfCenter = 0, rightOfCenter = 0;
  for (int y = 0; y < 200; y++)
    for (int x = 0; x < 200; x++) {
      if (picture.At(x, y) != 0xFFFFFF) continue;
      if (x < 99) leftOfCenter++;
      if (x > 101) rightOfCenter++;
    }
  EXPECT_GT(rightOfCenter, 50);
  EXPECT_EQ(leftOfCenter, 0);
  EXPECT_GT(view.NearDepth(), 0.0);
}

TEST_F(ViewportTest, DepthTestHidesWhatLiesBehind) {
  // Top view: a larger z is nearer the eye.
  gw.setColor(LINE_COLOR, 0.0f, 1.0f, 0.0f);
  Line(gw, AtPixel(50, 100, 10), AtPixel(150, 100, 10));
  gw.setColor(LINE_COLOR, 1.0f, 0.0f, 0.0f);
  Line(gw, AtPixel(100, 50, -10), AtPixel(100, 150, -10));
  EXPECT_EQ(viewport.Picture().At(100, 100), 0x00FF00u) << "behind the green line";
  EXPECT_EQ(viewport.Picture().At(100, 90), 0xFF0000u);
  // Without the test a line is drawn over everything and leaves the depths as they were.
  gw.setRndLimits(kDefaultRndLimits & ~GW_Z_BUFFER);
  gw.setColor(LINE_COLOR, 1.0f, 0.0f, 1.0f);
  Line(gw, AtPixel(100, 50, 20), AtPixel(100, 150, 20));
  EXPECT_EQ(viewport.Picture().At(100, 100), 0xFF00FFu);
  gw.setRndLimits(kDefaultRndLimits);
  gw.setColor(LINE_COLOR, 0.0f, 0.0f, 1.0f);
  Line(gw, AtPixel(100, 50, 0), AtPixel(100, 150, 0));
  EXPECT_EQ(viewport.Picture().At(100, 90), 0x0000FFu) << "in front of the red line's depth";
  EXPECT_EQ(viewport.Picture().At(100, 100), 0xFF00FFu) << "behind the green line's depth";
}

// One horizontal line from (50, 100) to (150, 100), one X marker at (40, 40) and the text "ab"
// at (160, 160) (pixels 160..170 by 160..166), tested against every kind of region.
TEST_F(ViewportTest, RegionsHitWhatTheirShapeHolds) {
  struct Case {
    const char* name;
    int type, crossing, epsilon;
    IPoint2 p0, p1;
    bool line, marker, text;
  };
  const Case cases[] = {
      {"point on the line", POINT_RGN, 1, 0, {100, 100}, {}, true, false, false},
      {"point 4 off, tolerance 4", POINT_RGN, 1, 4, {100, 104}, {}, true, false, false},
      {"point 5 off, tolerance 4", POINT_RGN, 1, 4, {100, 105}, {}, false, false, false},
      {"point past the line's end", POINT_RGN, 1, 4, {155, 100}, {}, false, false, false},
      {"point by the marker's corner", POINT_RGN, 1, 1, {36, 36}, {}, false, true, false},
      {"point on the text", POINT_RGN, 0, 0, {170, 166}, {}, false, false, true},
      {"crossing rectangle over the line", RECT_RGN, 1, 0, {90, 90}, {95, 110}, true, false, false},
      {"crossing rectangle grown to it", RECT_RGN, 1, 2, {90, 102}, {95, 110}, true, false, false},
      {"window around everything", RECT_RGN, 0, 0, {30, 30}, {175, 175}, true, true, true},
      {"window cutting the line and the marker",
       RECT_RGN,
       0,
       0,
       {42, 42},
       {149, 164},
       false,
       false,
       false},
      {"window grown to hold the line", RECT_RGN, 0, 3, {53, 95}, {147, 105}, true, false, false},
      {"crossing circle reaching the line",
       CIRCLE_RGN,
       1,
       2,
       {100, 110},
       {100, 118},
       true,
       false,
       false},
      {"crossing circle short of it",
       CIRCLE_RGN,
       1,
       1,
       {100, 110},
       {100, 118},
       false,
       false,
       false},
      {"window circle around the line",
       CIRCLE_RGN,
       0,
       0,
       {100, 100},
       {100, 150},
       true,
       false,
       false},
      {"window circle too small", CIRCLE_RGN, 0, 0, {100, 100}, {100, 149}, false, false, false},
      {"fence regions hit nothing", FENCE_RGN, 1, 4, {100, 100}, {}, false, false, false},
  };
  gw.setRndLimits(kDefaultRndLimits | GW_PICK);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HitRegion region;
    IPoint2 points[2] = {c.p0, c.p1};
    MakeHitRegion(region, c.type, c.crossing, c.epsilon, points);
    gw.setHitRegion(&region);
    gw.clearHitCode();
    Line(gw, AtPixel(50, 100), AtPixel(150, 100));
    EXPECT_EQ(gw.checkHitCode() != FALSE, c.line) << "line";
    gw.clearHitCode();
    Point3 at = AtPixel(40, 40);
    gw.marker(&at, X_MRKR);
    EXPECT_EQ(gw.checkHitCode() != FALSE, c.marker) << "marker";
    gw.clearHitCode();
    Point3 textAt = AtPixel(160, 160);
    gw.text(&textAt, "ab");
    EXPECT_EQ(gw.checkHitCode() != FALSE, c.text) << "text";
  }
  EXPECT_EQ(CountPixels(viewport.Picture(), kBlack), 200 * 200) << "pick mode draws nothing";
}

TEST_F(ViewportTest, MakeHitRegionOrdersCornersAndMeasuresRadius) {
  HitRegion region;
  IPoint2 corners[2] = {IPoint2(30, 40), IPoint2(10, 20)};
  MakeHitRegion(region, RECT_RGN, 0, -3, corners);
  EXPECT_EQ(region.rect.left, 10);
  EXPECT_EQ(region.rect.top, 20);
  EXPECT_EQ(region.rect.right, 30);
  EXPECT_EQ(region.rect.bottom, 40);
  EXPECT_EQ(region.epsilon, 0);
  EXPECT_EQ(region.crossing, 0);
  IPoint2 circle[2] = {IPoint2(10, 10), IPoint2(13, 14)};
  MakeHitRegion(region, CIRCLE_RGN, 1, 2, circle);
  EXPECT_EQ(region.radius, 5);
  EXPECT_EQ(region.pt, IPoint2(10, 10));
  MakeHitRegion(region, POINT_RGN, 1, 4, nullptr);
  EXPECT_EQ(region.pt, IPoint2(0, 0));
}

TEST_F(ViewportTest, ScreenScaleFactorIsFourHundredPixelSizes) {
  EXPECT_FLOAT_EQ(viewport.GetScreenScaleFactor(Point3(50, 50, 50)), 400.0f);
  ASSERT_TRUE(viewport.SetZoom(0.25f));
  EXPECT_FLOAT_EQ(viewport.GetScreenScaleFactor(Point3()), 100.0f);
  EXPECT_FALSE(viewport.SetZoom(0.0f));
  EXPECT_FALSE(viewport.SetZoom(NAN));
  EXPECT_FLOAT_EQ(viewport.Projection().Zoom(), 0.25f);
  HostViewport persp(host.scene, ViewKind::Persp, 200, 200, 1.0f);
  EXPECT_NEAR(persp.GetScreenScaleFactor(Point3()), 400.0f, 1e-2) << "zoom 1 at the origin";
  // Twice as far from the eye (the eye stands 100 / tan(22.5 degrees) from the origin at zoom 1),
  // twice the factor.
  float eyeDistance = 100.0f / std::tan(22.5f * 3.14159265f / 180.0f);
  Point3 beyondOrigin = Normalize(Point3(1, -1, 1)) * -eyeDistance;
  EXPECT_NEAR(persp.GetScreenScaleFactor(beyondOrigin), 800.0f, 0.1f);
}

TEST_F(ViewportTest, SnapPointPutsTheCursorOnTheConstructionPlane) {
  struct Case {
    ViewKind kind;
    bool grid;
    IPoint2 cursor;
    Point3 world;
    IPoint2 out;
  };
  const Case cases[] = {
      {ViewKind::Top, false, IPoint2(113, 96), Point3(13, 4, 0), IPoint2(113, 96)},
      {ViewKind::Top, true, IPoint2(113, 96), Point3(10, 0, 0), IPoint2(110, 100)},
      {ViewKind::Top, true, IPoint2(116, 84), Point3(20, 20, 0), IPoint2(120, 80)},
      {ViewKind::Front, false, IPoint2(113, 96), Point3(13, 0, 4), IPoint2(113, 96)},
      {ViewKind::Left, true, IPoint2(113, 84), Point3(0, -10, 20), IPoint2(110, 80)},
      {ViewKind::Persp, false, IPoint2(100, 100), Point3(0, 0, 0), IPoint2(100, 100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ViewKeyword(c.kind));
    HostViewport view(host.scene, c.kind, 200, 200, 1.0f);
    view.snapSettings.gridSnap = c.grid;
    IPoint2 out;
    Point3 world = view.SnapPoint(c.cursor, out, nullptr, 0);
    EXPECT_NEAR(world.x, c.world.x, 1e-4);
    EXPECT_NEAR(world.y, c.world.y, 1e-4);
    EXPECT_NEAR(world.z, c.world.z, 1e-4);
    EXPECT_EQ(out, c.out);
  }
  // In persp the plane faces the eye: a point off the centre lies in it, one pixel a unit apart.
  HostViewport persp(host.scene, ViewKind::Persp, 200, 200, 1.0f);
  IPoint2 out;
  Point3 world = persp.SnapPoint(IPoint2(110, 100), out, nullptr, 0);
  EXPECT_NEAR(DotProd(world, Normalize(Point3(1, -1, 1))), 0.0f, 1e-3);
  EXPECT_NEAR(Length(world), 10.0f, 1e-3);
  EXPECT_EQ(out, IPoint2(110, 100));
}

TEST_F(ViewportTest, SnapPointTakesAGivenPlaneAndSpacing) {
  viewport.snapSettings.gridSnap = true;
  viewport.snapSettings.gridSpacing = 4.0f;
  Matrix3 raised;
  raised.SetTrans(Point3(1, 0, 5));  // the xy plane 5 units up, its grid shifted by one
  IPoint2 cursor(106, 100), out;
  Point3 world = viewport.SnapPoint(cursor, out, &raised, 0);
  EXPECT_NEAR(world.x, 5.0f, 1e-4);
  EXPECT_NEAR(world.z, 5.0f, 1e-4);
  EXPECT_EQ(out, IPoint2(105, 100));
  Matrix3 edgeOn(Point3(1, 0, 0), Point3(0, 0, 1), Point3(0, -1, 0), Point3());  // the XZ plane
  world = viewport.SnapPoint(cursor, out, &edgeOn, 0);
  EXPECT_NEAR(world.x, 8.0f, 1e-4) << "seen edge on: the construction plane instead";
  EXPECT_NEAR(world.z, 0.0f, 1e-4);
}

TEST_F(ViewportTest, SnapPreviewMarksThePointUntilTheNext) {
  viewport.Redraw(0);
  uint32_t background = viewport.Picture().At(50, 50);
  uint32_t mark = PackColor(GetUIColor(UI_COLOR_SNAP_PREVIEW));
  int repaints = 0;
  viewport.pictureChanged = [&] { repaints++; };
  viewport.snapSettings.gridSnap = true;
  IPoint2 point(52, 47);
  viewport.SnapPreview(point, point, nullptr, 0);
  EXPECT_EQ(point, IPoint2(50, 50));
  EXPECT_EQ(viewport.Picture().At(50, 50), mark);
  EXPECT_EQ(viewport.Picture().At(53, 50), mark);
  EXPECT_EQ(viewport.Picture().At(51, 51), background) << "a plus sign";
  IPoint2 next(152, 152);
  viewport.SnapPreview(next, next, nullptr, 0);
  EXPECT_EQ(viewport.Picture().At(50, 50), background) << "the old mark is gone";
  EXPECT_EQ(viewport.Picture().At(150, 150), mark);
  EXPECT_EQ(repaints, 2);
}

// Editable meshes show their wires: in the node's wire colour, blended between vertex colours
// where the mesh has them, in the selection and frozen colours by state. A face with a vertex
// index outside the mesh is left out.
TEST_F(ViewportTest, MeshesShowTheirWiresInTheirColors) {
  //  (-40, 40) 0 ------- 1 (40, 40)
  //            |  f0   /
  //            |    /      f1 = (0, 1, 9): vertex 9 is not there
  //  (-40,-40) 2
  Mesh mesh = MakeMesh({Point3(-40, 40, 0), Point3(40, 40, 0), Point3(-40, -40, 0)},
                       {{0, 1, 2, 0}, {0, 1, 9, 0}});
  HostNode* node = AddMeshNode("Mesh", mesh, false);
  node->SetWireColor(Point3(1, 0, 0));
  viewport.Redraw(0);
  const PixelCanvas& picture = viewport.Picture();
  EXPECT_EQ(picture.At(100, 60), 0xFF0000u) << "edge 0-1";
  EXPECT_EQ(picture.At(60, 100), 0xFF0000u) << "edge 2-0";
  EXPECT_EQ(picture.At(100, 100), 0xFF0000u) << "edge 1-2";
  host.scene.Select(node);
  viewport.Redraw(0);
  EXPECT_EQ(picture.At(100, 60), PackColor(GetUIColor(UI_COLOR_SELECTION)));
  host.scene.ClearSelection();
  node->SetFrozen(true);
  viewport.Redraw(0);
  EXPECT_EQ(picture.At(100, 60), PackColor(GetUIColor(UI_COLOR_FROZEN)));
  node->SetFrozen(false);
  Mesh& shown = static_cast<TriObject*>(node->GetObjectRef())->mesh;
  shown.setNumVertCol(3);
  shown.vertCol[0] = Point3(0, 0, 0);
  shown.vertCol[1] = Point3(1, 1, 1);
  shown.vertCol[2] = Point3(0, 0, 1);
  viewport.Redraw(0);
  EXPECT_EQ(picture.At(60, 60), 0x000000u) << "vertex 0";
  EXPECT_EQ(picture.At(100, 60), 0x808080u) << "halfway to vertex 1";
  EXPECT_EQ(picture.At(60, 100), 0x000080u) << "halfway to vertex 2";
  shown.setNumVCFaces(2);  // colour faces: every corner of face 0 takes colour 2
  shown.vcFace[0].setTVerts(2, 2, 2);
  shown.vcFace[1].setTVerts(2, 2, 2);
  viewport.Redraw(0);
  EXPECT_EQ(picture.At(100, 60), 0x0000FFu);
  shown.vcFace[0].setTVerts(2, 7, 2);  // a colour that is not there: the wire colour
  viewport.Redraw(0);
  EXPECT_EQ(picture.At(100, 60), 0xFF0000u);
  // Selected, a mesh keeps its colours, and the corners of its box show the selection.
  shown.vcFace[0].setTVerts(2, 2, 2);
  host.scene.Select(node);
  viewport.Redraw(0);
  EXPECT_EQ(picture.At(100, 60), 0x0000FFu) << "the middle of edge 0-1";
  EXPECT_EQ(picture.At(65, 60), PackColor(GetUIColor(UI_COLOR_SELECTION))) << "a corner";
  EXPECT_EQ(picture.At(60, 65), PackColor(GetUIColor(UI_COLOR_SELECTION))) << "a corner";
}

TEST_F(ViewportTest, MeshesArePickedByTheirWiresAndBoxes) {
  HostNode* node = AddMeshNode(
      "Mesh",
      MakeMesh({Point3(-40, 40, 0), Point3(40, 40, 0), Point3(-40, -40, 0)}, {{0, 1, 2, 0}}),
      false);
  PickArea area;
  area.points[0] = IPoint2(100, 64);
  EXPECT_THAT(viewport.Pick(0, area), ElementsAre(node)) << "4 pixels from edge 0-1";
  area.points[0] = IPoint2(90, 80);
  EXPECT_THAT(viewport.Pick(0, area), IsEmpty()) << "inside the triangle, off its wires";
  area.type = RECT_RGN;
  area.crossing = false;
  area.points[0] = IPoint2(60, 60);
  area.points[1] = IPoint2(140, 140);
  EXPECT_THAT(viewport.Pick(0, area), ElementsAre(node)) << "the window holds its box";
  area.points[1] = IPoint2(139, 140);
  EXPECT_THAT(viewport.Pick(0, area), IsEmpty());
  NodeBoxes boxes = viewport.Boxes(0, node, false);
  EXPECT_EQ(boxes.local.pmin, Point3(-40, -40, 0));
  EXPECT_EQ(boxes.local.pmax, Point3(40, 40, 0));
}

// The view panel holds the four viewports as its own child windows, each painted from its picture
// with the view's name in its corner, and RedrawViews draws what the scene now holds.
TEST_F(ViewportTest, ViewPanelShowsFourPaintedViewports) {
  HWND panel = host.windows.ViewPanel();
  const char* names[4] = {"Top", "Front", "Left", "Perspective"};
  RECT panelClient;
  GetClientRect(panel, &panelClient);
  for (int i = 0; i < ViewportPanel::kViewportCount; i++) {
    SCOPED_TRACE(names[i]);
    HWND window = host.viewports.Window(i);
    ASSERT_TRUE(IsWindow(window));
    EXPECT_EQ(GetParent(window), panel);
    char title[32] = "";
    GetWindowTextA(window, title, sizeof(title));
    EXPECT_STREQ(title, names[i]);
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, host.viewports.Viewport(i).Projection().Width());
    EXPECT_EQ(client.bottom, host.viewports.Viewport(i).Projection().Height());
    EXPECT_GT(client.right, panelClient.right / 2 - 4);
    EXPECT_EQ(host.viewports.Viewport(i).Projection().Kind(), kViewKinds[i]);
  }
  HostNode* node = AddMeshNode(
      "Mesh",
      MakeMesh({Point3(-40, 40, 0), Point3(40, 40, 0), Point3(-40, -40, 0)}, {{0, 1, 2, 0}}),
      false);
  node->SetWireColor(Point3(1, 1, 0));
  host.ip.RedrawViews(0, REDRAW_NORMAL, nullptr);
  const PixelCanvas& top = host.viewports.Viewport(0).Picture();
  int centerX = top.Width() / 2, centerY = top.Height() / 2;
  EXPECT_EQ(top.At(centerX, centerY - 40), 0xFFFF00u) << "the mesh's edge 0-1";
  EXPECT_EQ(top.At(4, 4), PackColor(GetUIColor(UI_COLOR_VIEWPORT_LABEL))) << "the T of Top";
  // What the screen shows of the window is its picture.
  HWND window = host.viewports.Window(0);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  HDC dc = GetDC(window);
  EXPECT_EQ(GetPixel(dc, centerX, centerY - 40), RGB(255, 255, 0));
  EXPECT_EQ(GetPixel(dc, centerX, centerY),
            RGB(RedOf(top.At(centerX, centerY)), GreenOf(top.At(centerX, centerY)),
                BlueOf(top.At(centerX, centerY))));
  ReleaseDC(window, dc);
}

TEST_F(ViewportTest, ViewPanelLaysTheViewportsOutAgainWhenResized) {
  HWND panel = host.windows.ViewPanel();
  RECT before;
  GetClientRect(host.viewports.Window(3), &before);
  MoveWindow(host.windows.Main(), 0, 0, 700, 500, TRUE);
  RECT panelClient, after;
  GetClientRect(panel, &panelClient);
  GetClientRect(host.viewports.Window(3), &after);
  EXPECT_LT(after.right, before.right);
  EXPECT_EQ(after.right, host.viewports.Viewport(3).Projection().Width());
  POINT corner = {after.right, after.bottom};
  MapWindowPoints(host.viewports.Window(3), panel, &corner, 1);
  EXPECT_EQ(corner.x, panelClient.right) << "the Perspective viewport ends at the panel's edge";
  EXPECT_EQ(corner.y, panelClient.bottom);
}

TEST_F(ViewportTest, SizesThePictureCannotHaveAreRefused) {
  HostViewport huge(host.scene, ViewKind::Front, 100000, 50, 2.0f);
  EXPECT_EQ(huge.Projection().Kind(), ViewKind::Front);
  EXPECT_EQ(huge.Picture().Width(), 1);
  EXPECT_FALSE(viewport.SetSize(0, 10));
  EXPECT_FALSE(viewport.SetSize(10, PixelCanvas::kMaxSide + 1));
  EXPECT_EQ(viewport.Picture().Width(), 200) << "the refused size changed nothing";
  ASSERT_TRUE(viewport.SetSize(31, 17));
  viewport.Redraw(0);
  EXPECT_EQ(viewport.Picture().Height(), 17);
}

// While the left button is down beyond a click, the rectangle it spans shows on the viewport:
// solid for a window, dotted with Ctrl for a crossing area; the release takes it away.
TEST_F(ViewportTest, ASelectionDragShowsItsRectangleUntilTheRelease) {
  HWND window = host.viewports.Window(0);
  const uint32_t background = PackColor(GetUIColor(UI_COLOR_VIEWPORT_BACKGROUND));
  const COLORREF shownBackground = RGB(RedOf(background), GreenOf(background), BlueOf(background));
  auto shown = [&](int x, int y) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = GetDC(window);
    COLORREF color = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return color;
  };
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(21, 22));
  EXPECT_EQ(shown(20, 21), shownBackground) << "within a click's slack nothing shows";
  SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 50));
  const int edge[][2] = {{20, 35}, {60, 35}, {40, 20}, {40, 50}};
  for (const auto& at : edge)
    EXPECT_EQ(shown(at[0], at[1]), RGB(255, 255, 255)) << at[0] << "," << at[1];
  SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, MAKELPARAM(60, 50));
  int dotted = 0;
  for (int y = 22; y < 48; y++) dotted += shown(20, y) == RGB(255, 255, 255) ? 1 : 0;
  EXPECT_GT(dotted, 4);
  EXPECT_LT(dotted, 22) << "a crossing rectangle's side is dotted";
  SendMessageA(window, WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(60, 50));
  EXPECT_EQ(shown(20, 35), shownBackground);
  EXPECT_EQ(shown(40, 50), shownBackground);
}
