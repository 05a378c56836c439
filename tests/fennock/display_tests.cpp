// What a DummyHelper draws, as the host's graphics window records it during a redraw: transforms,
// render limits, colours, polylines with their points, letters and the marker, in order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "viewport_fixture.h"

namespace {
// Used only to work out expected points in double precision, so the reference circle carries none
// of the rounding that the drawn float angles have.
const double kPi = 3.14159265358979323846;
// The tail of each polyline expected here. It also holds the closing parenthesis of "polyline(",
// so it has to be appended after the last point.
const char* const kNoExtras = "; rgb=null; closed=0; edges=null)";

// The tripod of axis length 20 drawn at a screen scale of 2 (a top view at zoom 1), in the
// scaled transform.
std::vector<std::string> TripodCalls(const Point3& position) {
  // snprintf cuts off at 160 characters, ample for the fixed text and three %g numbers. The
  // position fills only the last row and is not scaled by the 2.
  char transform[160];
  snprintf(transform, sizeof(transform), "setTransform([2 0 0; 0 2 0; 0 0 2; %g %g %g])",
           position.x, position.y, position.z);
  // The tripod takes the frozen colour for letters and lines even when the node is not frozen.
  Point3 tripod = GetUIColor(UI_COLOR_FROZEN);
  std::string e = kNoExtras;
  // Each axis gives its letter, then the shaft, then two arrow strokes running from the tip 2 back
  // and 2 to the side: for x, from 20 0 0 to 18 -2 0 and 18 2 0. The strokes of x and y lie in the
  // XY plane, those of z in the YZ plane.
  return {transform,
          "setRndLimits(0x3)",
          "setColor(" + ColorText("text", tripod) + ")",
          "setColor(" + ColorText("line", tripod) + ")",
          "text(20 0 0 \"x\")",
          "polyline(count=2: 0 0 0, 20 0 0" + e,
          "polyline(count=2: 20 0 0, 18 -2 0" + e,
          "polyline(count=2: 20 0 0, 18 2 0" + e,
          "text(0 20 0 \"y\")",
          "polyline(count=2: 0 0 0, 0 20 0" + e,
          "polyline(count=2: 0 20 0, 2 18 0" + e,
          "polyline(count=2: 0 20 0, -2 18 0" + e,
          "text(0 0 20 \"z\")",
          "polyline(count=2: 0 0 0, 0 0 20" + e,
          "polyline(count=2: 0 0 20, 0 2 18" + e,
          "polyline(count=2: 0 0 20, 0 -2 18" + e,
          "setRndLimits(0x23)"};
}

// Chains the call lists of separately drawn parts; the order of the arguments is the drawing order
// the test demands.
std::vector<std::string> Joined(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}
}  // namespace

// The base fixture is constructed first, so its host and scene exist when the viewport member is
// initialised from them.
class DisplayTest : public HelperViewportTest {
 protected:
  // With 200 by 200 pixels, a helper at the origin has its marker at pixel 100, 100, which the
  // frozen marker test reads.
  HostViewport viewport{host.scene, ViewKind::Top, 200, 200, 1.0f};
};

// The box stays in local coordinates, -10 to 10 on each axis, and 5 6 7 appears only in the
// transforms. The two loops are drawn open (closed=0), so each repeats its first corner as a fifth
// point; with the four uprights that makes 4 + 4 + 4 = 12 edges. The node's transform is set again
// after the tripod, so the marker is not drawn under the tripod's scale of 2.
TEST_F(DisplayTest, CubeDrawsBoxTripodAndMarkerInOrder) {
  AddHelper("Cube", Point3(5, 6, 7));
  std::string e = kNoExtras;
  ExpectCallsNear(
      RecordRedraw(viewport),
      Joined({{"setTransform([1 0 0; 0 1 0; 0 0 1; 0 0 0])",
               "setTransform([1 0 0; 0 1 0; 0 0 1; 5 6 7])", "setRndLimits(0x3)",
               "setColor(line 0.5 0.5 0.5)",
               "polyline(count=5: -10 -10 -10, 10 -10 -10, 10 10 -10, -10 10 -10, -10 -10 -10" + e,
               "polyline(count=5: -10 -10 10, 10 -10 10, 10 10 10, -10 10 10, -10 -10 10" + e,
               "polyline(count=2: -10 -10 -10, -10 -10 10" + e,
               "polyline(count=2: -10 10 -10, -10 10 10" + e,
               "polyline(count=2: 10 -10 -10, 10 -10 10" + e,
               "polyline(count=2: 10 10 -10, 10 10 10" + e, "setRndLimits(0x23)"},
              TripodCalls(Point3(5, 6, 7)),
              {"setTransform([1 0 0; 0 1 0; 0 0 1; 5 6 7])",
               "setColor(" + ColorText("line", GetUIColor(UI_COLOR_MARKER)) + ")",
               "marker(0 0 0 type=4)"}}));
}

// Which colours a helper sets, and how many polylines it draws, for each state and setting.
TEST_F(DisplayTest, ColorsAndPartsFollowStateAndSettings) {
  const Point3 own(0.25f, 0.5f, 1.0f);
  const std::string boxColor = "setColor(" + ColorText("line", own) + ")";
  const std::string selection =
      "setColor(" + ColorText("line", GetUIColor(UI_COLOR_SELECTION)) + ")";
  // This one string stands for two things, the box of a frozen helper and the lines of every
  // tripod, which is why the frozen row lists it twice.
  const std::string frozenLine = "setColor(" + ColorText("line", GetUIColor(UI_COLOR_FROZEN)) + ")";
  const std::string tripodText = "setColor(" + ColorText("text", GetUIColor(UI_COLOR_FROZEN)) + ")";
  const std::string markerColor =
      "setColor(" + ColorText("line", GetUIColor(UI_COLOR_MARKER)) + ")";
  // One row: the settings to apply, then the setColor calls and polyline sizes expected from them,
  // both in drawing order.
  struct Case {
    const char* name;
    int objectType;
    bool showBox, showTripod, selected, frozen;
    std::vector<std::string> colors;
    std::vector<int> pointCounts;  // of the polylines, in order
  };
  const std::vector<int> cube = {5, 5, 2, 2, 2, 2};
  // Three circles of 16 segments, each ending with a seventeenth point that returns to the start.
  const std::vector<int> sphere = {17, 17, 17};
  // Parentheses, not braces: nine elements of value 2, for three axes of one shaft and two arrow
  // strokes each. Braces would give the two elements 9 and 2.
  const std::vector<int> tripod(9, 2);
  // The first list is taken by value, so appending to it leaves cube and sphere unchanged for
  // later rows.
  auto with = [](std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Selection wins over frozen for the box colour, while frozen alone decides whether the marker
  // colour is set: the row with both expects the selection colour and no marker colour. The
  // tripod's two colours are the same in every row that shows it.
  const Case cases[] = {
      {"cube",
       0,
       true,
       true,
       false,
       false,
       {boxColor, tripodText, frozenLine, markerColor},
       with(cube, tripod)},
      {"sphere",
       1,
       true,
       true,
       false,
       false,
       {boxColor, tripodText, frozenLine, markerColor},
       with(sphere, tripod)},
      {"objectType 2",
       2,
       true,
       true,
       false,
       false,
       {boxColor, tripodText, frozenLine, markerColor},
       with(cube, tripod)},
      {"selected",
       0,
       true,
       true,
       true,
       false,
       {selection, tripodText, frozenLine, markerColor},
       with(cube, tripod)},
      {"frozen",
       0,
       true,
       true,
       false,
       true,
       {frozenLine, tripodText, frozenLine},
       with(cube, tripod)},
      {"selected and frozen",
       0,
       true,
       true,
       true,
       true,
       {selection, tripodText, frozenLine},
       with(cube, tripod)},
      {"tripod hidden", 0, true, false, false, false, {boxColor, markerColor}, cube},
      {"box hidden", 0, false, true, false, false, {tripodText, frozenLine, markerColor}, tripod},
      {"frozen, tripod hidden", 0, true, false, false, true, {frozenLine}, cube},
      {"nothing shown", 0, false, false, false, false, {markerColor}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous row's node and selection go first, so that the recording holds the calls of a
    // single helper.
    host.scene.ClearSelection();
    for (HostNode* node : host.scene.Nodes()) node->Delete(0, 0);
    HostNode* node = AddHelper(c.name, Point3(), [&](DummyHelper& helper) {
      helper.objectType = c.objectType;
      helper.showBoundingObject = c.showBox;
      helper.showAxisTripod = c.showTripod;
      helper.objectColor = own;
    });
    // Selection and freezing are applied separately, so a row can ask for both.
    if (c.selected) host.scene.Select(node);
    node->SetFrozen(c.frozen);
    std::vector<std::string> calls = RecordRedraw(viewport);
    // Matches number and order as well as content, so a repeated or additional setColor fails the
    // row.
    EXPECT_THAT(Only(calls, {"setColor"}), ::testing::ElementsAreArray(c.colors));
    std::vector<int> pointCounts;
    for (const std::string& line : Only(calls, {"polyline"}))
      pointCounts.push_back((int)PolylinePoints(line).size());
    EXPECT_THAT(pointCounts, ::testing::ElementsAreArray(c.pointCounts));
    // The limits are saved and restored around each part; the marker ends every display.
    std::vector<std::string> limits = Only(calls, {"setRndLimits"});
    // One pair of calls for each part shown: 4 with box and tripod, 2 with one of them, 0 with
    // neither, since the marker changes no limits.
    EXPECT_EQ(limits.size(), 2u * ((c.showBox ? 1 : 0) + (c.showTripod ? 1 : 0)));
    for (size_t i = 0; i < limits.size(); i++)
      EXPECT_EQ(limits[i], i % 2 ? "setRndLimits(0x23)" : "setRndLimits(0x3)");
    // An ASSERT, because back() on an empty vector is undefined; a failure here leaves the test
    // and skips the remaining rows.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "marker(0 0 0 type=4)");
  }
}

// With both parts hidden no setColor comes before the marker. The colour it inherits is not in any
// recorded call, so the test reads the pixel instead.
TEST_F(DisplayTest, FrozenMarkerKeepsTheLastLineColor) {
  HostNode* node = AddHelper("Frozen", Point3(), [](DummyHelper& helper) {
    helper.showBoundingObject = 0;
    helper.showAxisTripod = 0;
  });
  node->SetFrozen(true);
  node->SetWireColor(Point3(0.0f, 1.0f, 0.0f));
  viewport.Redraw(0);
  // Nothing set a line colour before the marker: it takes the one the host started the node with.
  EXPECT_EQ(viewport.Picture().At(100, 100), PackColor(Point3(0.0f, 1.0f, 0.0f)));
  // The same node, thawed, now gets the marker colour, which ties the first result to the frozen
  // state.
  node->SetFrozen(false);
  viewport.Redraw(0);
  EXPECT_EQ(viewport.Picture().At(100, 100), PackColor(GetUIColor(UI_COLOR_MARKER)));
}

// The edge length serves as the diameter, so 20 gives a radius of 10. The circles lie in XY, YZ
// and XZ, in that order.
TEST_F(DisplayTest, SphereCirclesLieInTheThreePlanes) {
  AddHelper("Sphere", Point3(), [](DummyHelper& helper) {
    helper.objectType = 1;
    helper.edgeLength = 20.0f;
    helper.showAxisTripod = 0;
  });
  std::vector<std::string> polylines = Only(RecordRedraw(viewport), {"polyline"});
  ASSERT_EQ(polylines.size(), 3u);
  const float r = 10.0f;
  for (int circle = 0; circle < 3; circle++) {
    SCOPED_TRACE(circle);
    std::vector<Point3> points = PolylinePoints(polylines[circle]);
    ASSERT_EQ(points.size(), 17u);
    for (int k = 0; k < 17; k++) {
      // Steps of an eighth of pi: k = 4 is a quarter turn, expected at 0 10 0 on the first circle
      // and 0 0 10 on the other two, and k = 16 is back at the start.
      double a = k * kPi / 8;
      float c = (float)(r * cos(a)), s = (float)(r * sin(a));
      Point3 expected = circle == 0   ? Point3(c, s, 0)
                        : circle == 1 ? Point3(0, c, s)
                                      : Point3(c, 0, s);
      // The tolerance leaves room for the drift of the summed float angles, about 10 x 6.5e-7 =
      // 6.5e-6 at the last point.
      EXPECT_NEAR(points[k].x, expected.x, 2e-5) << "point " << k;
      EXPECT_NEAR(points[k].y, expected.y, 2e-5) << "point " << k;
      EXPECT_NEAR(points[k].z, expected.z, 2e-5) << "point " << k;
    }
  }
}

// The angles are the 32-bit float step 0x3EC90FDB added up one at a time: sixteen steps sum to
// 6.28318596 (float), not to 16 x step = 6.28318548, so the last point sits r x 6.5168e-7 off the
// x axis (16 x step would give r x 1.7485e-7).
TEST_F(DisplayTest, SphereSeventeenthPointIsTheFloatSum) {
  AddHelper("Sphere", Point3(), [](DummyHelper& helper) {
    helper.objectType = 1;
    helper.edgeLength = 2000.0f;  // r = 1000: the sum's offset is 6.5e-4 units
    helper.showAxisTripod = 0;
  });
  std::vector<std::string> polylines = Only(RecordRedraw(viewport), {"polyline"});
  ASSERT_EQ(polylines.size(), 3u);
  std::vector<Point3> points = PolylinePoints(polylines[0]);
  ASSERT_EQ(points.size(), 17u);
  // The sum puts y at 6.5e-4 and a multiplied step would put it at 1.7e-4. The gap of 4.8e-4 is
  // well beyond the tolerance, so the two ways of stepping can be told apart.
  EXPECT_NEAR(points[16].y, 1000.0 * 6.516827e-7, 1e-4);
  // Point 8 is at the float sum 3.14159250 (8 x step would be 3.14159274): sin gives 1.5100e-7.
  EXPECT_NEAR(points[8].y, 1000.0 * 1.509958e-7, 1e-4);
}

// One node is recorded three times with only objectType changed, so position and state cannot
// account for a difference. The final sphere is the control: it shows that the recording does
// react to the field.
TEST_F(DisplayTest, ObjectTypeTwoDrawsExactlyTheCube) {
  HostNode* node = AddHelper("Helper", Point3(1, 2, 3));
  std::vector<std::string> cube = RecordRedraw(viewport);
  HelperOf(node).objectType = 2;
  EXPECT_EQ(RecordRedraw(viewport), cube);
  HelperOf(node).objectType = 1;
  EXPECT_NE(RecordRedraw(viewport), cube);
}
