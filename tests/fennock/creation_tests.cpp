// DummyHelpers made as an artist makes them: the host's create mode for "DummyHelper", the left
// button pressed, dragged and released in the Top viewport window, and the rollup beside it; and
// the creation callback's own answers to each event.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "drive/ui_input.h"
#include "fennock/resource.h"
#include "hostsdk/mouse.h"
#include "rollup_fixture.h"
#include "viewport/viewport_input.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {
const int kSide =
    200;  // of each viewport: world (x, y) of Top at zoom 1 is pixel (100 + x, 100 - y)

POINT At(int x, int y) { return POINT{x, y}; }

class DummyCreationTest : public DummyRollupTest {
 protected:
  // The viewports are sized first, because the pixel positions in these tests hold only for that
  // size. Starting create mode opens the rollup, so its window can be looked up only afterwards.
  // If an ASSERT fails here, gtest does not run the test body.
  void SetUp() override {
    DummyRollupTest::SetUp();
    ASSERT_TRUE(SizeViewports(host.windows, host.viewports, kSide, kSide));
    ASSERT_TRUE(host.StartCreateMode("Vornak Helpers", "DummyHelper"));
    top = host.viewports.Window(0);
    rollup = Rollup();
    ASSERT_NE(rollup, nullptr);
  }
  HostViewport& TopView() { return host.viewports.Viewport(0); }
  // During a drag this is the object being created; after the release it is the fresh one for the
  // next drag. Call it anew each time, and use LastMade() for an object that already has its node.
  DummyHelper& Waiting() { return Helper(host.createMode.WaitingObject()); }
  // The last node made, or null.
  HostNode* LastMade() const {
    const std::vector<HostNode*>& made = host.createMode.MadeNodes();
    return made.empty() ? nullptr : made.back();
  }
  void Drag(POINT from, POINT to) { DragIn(top, from, to, 4); }

  HWND top = nullptr;
  // Remembered from the start of create mode, so tests can tell whether the same page is still
  // open or a new one has taken its place.
  HWND rollup = nullptr;
};

// Runs without create mode or viewport windows: its tests call the creation callback themselves
// and so choose each event, its point number and its position.
class DummyHelperCreateTest : public DummyRollupTest {};
}  // namespace

TEST_F(DummyCreationTest, ADragMakesANodeWhoseEdgeIsTheFloatProductOfTheDragsLength) {
  // Zoom acts as world units per pixel. At zoom 2 the 3-4-5 diagonal of five pixels is 10 units
  // long; at zoom 0.5 pixel x 140 is (140 - 100) * 0.5 = 20. A press and release at one point
  // still makes a node, with edge length 0.
  const struct {
    const char* name;
    float zoom;
    POINT press, release;
    Point3 center;
    float distance;
  } rows[] = {
      {"press and release at one point", 1.0f, At(120, 90), At(120, 90), Point3(20, 10, 0), 0},
      {"ten units to the right", 1.0f, At(100, 100), At(110, 100), Point3(0, 0, 0), 10},
      {"a 3-4-5 diagonal at zoom 2", 2.0f, At(100, 100), At(103, 104), Point3(0, 0, 0), 10},
      {"twenty pixels down at zoom 0.5", 0.5f, At(140, 100), At(140, 120), Point3(20, 0, 0), 10},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(TopView().SetZoom(row.zoom));
    size_t before = host.scene.Nodes().size();
    Drag(row.press, row.release);
    ASSERT_EQ(host.scene.Nodes().size(), before + 1);
    HostNode* node = LastMade();
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->GetNodeTM(0, nullptr).GetTrans() == row.center);
    EXPECT_EQ(Fields(node->GetObjectRef()).edgeLength, EdgeOfDrag(row.distance));
    EXPECT_EQ(SpinnerValue(IDC_EDGE_LENGTH_SPINNER), EdgeOfDrag(row.distance));
  }
  // Pins the factor behind the expected values above. They are compared exactly, so the length
  // must be multiplied as a float: 1.41f times 10.0f is not the float nearest to 14.1.
  EXPECT_EQ(EdgeOfDrag(10), 1.41f * 10.0f);
  EXPECT_NE(EdgeOfDrag(10), 14.1f) << "the float product, not the decimal";
}

// Every move with the button down sets the spinner with notification, which stores the value in
// the object, notifies and redraws: the viewports show the dummy growing.
TEST_F(DummyCreationTest, TheRollupAndTheViewportsFollowTheDrag) {
  MoveMouseIn(top, 100, 100, false);
  PressLeftIn(top, 100, 100);
  ASSERT_NE(host.createMode.NodeInCreation(), nullptr);
  // Drops what the press recorded, so the list below holds the calls of a single move, in order
  // and each made once.
  host.recorder.Clear();
  MoveMouseIn(top, 105, 100, true);
  EXPECT_THAT(Calls({"Spinner.SetValue", "NotifyDependents", "RedrawViews"}),
              ElementsAre("Spinner.SetValue(id=" + IdText(IDC_EDGE_LENGTH_SPINNER) +
                              " value=7.05 notify=1)",
                          kNotifyChange, kRedrawViews));
  EXPECT_EQ(Waiting().edgeLength, EdgeOfDrag(5));
  EXPECT_EQ(ControlText(rollup, IDC_EDGE_LENGTH_EDIT), "7.05");
  const uint32_t grey = PackColor(Point3(0.5f, 0.5f, 0.5f));
  // Pixel (114, 108) is world (14, -8), away from both axes through the centre. At edge 7.05 the
  // cube reaches only 3.5 to each side, so the pixel is still free of its grey.
  EXPECT_NE(TopView().Picture().At(114, 108), grey);
  MoveMouseIn(top, 120, 100, true);  // edge 28.2: the cube's right side at x = 14.1
  EXPECT_EQ(TopView().Picture().At(114, 108), grey);
  EXPECT_EQ(ControlText(rollup, IDC_EDGE_LENGTH_EDIT), "28.2");
  ReleaseLeftIn(top, 120, 100);
  EXPECT_EQ(host.scene.Nodes().size(), 1u);
}

TEST_F(DummyCreationTest, TheGrowingObjectOffersNoSnapPointToItself) {
  TopView().snapSettings.objectSnap = true;
  // Another helper's origin draws the press to it.
  PressLeftIn(top, 100, 100);
  // A click without a drag leaves a helper of edge 0 at the world origin, whose snap point the
  // next press is to find.
  ReleaseLeftIn(top, 100, 100);
  ASSERT_NE(LastMade(), nullptr);
  // The press is at world (3, -2) and snaps to (0, 0). The edge must be measured from there: 25
  // units to the release, where the unsnapped press would give about 22.1.
  Drag(At(103, 102), At(125, 100));
  ASSERT_EQ(host.scene.Nodes().size(), 2u);
  EXPECT_TRUE(LastMade()->GetNodeTM(0, nullptr).GetTrans() == Point3(0, 0, 0)) << "snapped";
  EXPECT_EQ(Fields(LastMade()->GetObjectRef()).edgeLength, EdgeOfDrag(25));
  // Within the snap strength of its own centre only, the drag still measures the cursor.
  MoveMouseIn(top, 50, 100, false);
  PressLeftIn(top, 50, 100);
  EXPECT_EQ(Waiting().suspendSnap, 1) << "in creation";
  // Three pixels from its own centre, the object would pull the cursor back and the drag would
  // measure 0. While suspendSnap is 1 it offers no snap point, so the length follows the cursor to
  // 5.
  MoveMouseIn(top, 53, 100, true);
  MoveMouseIn(top, 55, 100, true);
  EXPECT_EQ(Waiting().edgeLength, EdgeOfDrag(5));
  ReleaseLeftIn(top, 55, 100);
  EXPECT_EQ(Helper(LastMade()->GetObjectRef()).suspendSnap, 0) << "created";
  EXPECT_EQ(Fields(LastMade()->GetObjectRef()).edgeLength, EdgeOfDrag(5));
}

TEST_F(DummyCreationTest, WithGridSnappingThePreviewAndBothPointsLandOnTheGrid) {
  TopView().snapSettings.gridSnap = true;
  const uint32_t preview = PackColor(GetUIColor(UI_COLOR_SNAP_PREVIEW));
  MoveMouseIn(top, 103, 96, false);
  // The cursor is at (103, 96) but the sign is centred on (100, 100), so pixels two to the right
  // of and two above the grid point are looked at, not pixels around the cursor.
  EXPECT_EQ(TopView().Picture().At(102, 100), preview) << "the plus sign at the grid point";
  EXPECT_EQ(TopView().Picture().At(100, 98), preview);
  EXPECT_THAT(host.scene.Nodes(), IsEmpty()) << "a free move makes nothing";
  Drag(At(103, 96), At(118, 100));
  ASSERT_NE(LastMade(), nullptr);
  EXPECT_TRUE(LastMade()->GetNodeTM(0, nullptr).GetTrans() == Point3(0, 0, 0));
  // The release at x = 18 lands on 20 and the press at (3, 4) on the origin, so the edge comes
  // from 20 units. Snapping the press alone would give 18.
  EXPECT_EQ(Fields(LastMade()->GetObjectRef()).edgeLength, EdgeOfDrag(20));
}

// A right click or Escape at any point of the creation adds nothing; the rollup stays, and the
// next drag creates.
TEST_F(DummyCreationTest, AnAbortAtAnyPointAddsNothing) {
  // Where the button went down, the steps also release it after the abort. That late release must
  // not finish a creation or begin another.
  const struct {
    const char* name;
    std::function<void(HWND)> steps;
  } rows[] = {
      {"right click before the press", [](HWND w) { RightClickIn(w, 100, 100, false); }},
      {"right click after the press",
       [](HWND w) {
         PressLeftIn(w, 100, 100);
         RightClickIn(w, 100, 100, true);
         ReleaseLeftIn(w, 100, 100);
       }},
      {"right click before the release",
       [](HWND w) {
         PressLeftIn(w, 100, 100);
         MoveMouseIn(w, 110, 100, true);
         RightClickIn(w, 120, 100, true);
         ReleaseLeftIn(w, 120, 100);
       }},
      {"Escape during the drag",
       [](HWND w) {
         PressLeftIn(w, 100, 100);
         MoveMouseIn(w, 110, 100, true);
         PressEscapeIn(w);
         ReleaseLeftIn(w, 120, 100);
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    host.recorder.Clear();
    row.steps(top);
    EXPECT_THAT(host.scene.Nodes(), IsEmpty());
    EXPECT_EQ(Rollup(), rollup);
    EXPECT_THAT(Calls({"AddRollupPage", "DeleteRollupPage", "HostError"}), IsEmpty());
    // An abort leaves suspendSnap as it was on the object in creation, so finding 0 after an
    // aborted drag means that create mode has put a new object in its place.
    EXPECT_EQ(Waiting().suspendSnap, 0) << "a new object waits";
  }
  Drag(At(100, 100), At(110, 100));
  EXPECT_EQ(host.scene.Nodes().size(), 1u);
}

// The tripod and its axis length are no class defaults: every next object shows its tripod at 20,
// whatever the rollup shows, while shape, box state and edge length follow the rollup.
TEST_F(DummyCreationTest, TheNextObjectStartsFromWhatTheRollupShowed) {
  // Changes four settings from the rollup before any drag: the shape, both check boxes and the
  // axis length. The first object gets them all; what the second takes over is checked after the
  // drag.
  ChooseComboItem(rollup, IDC_OBJECT_TYPE, 1);
  EXPECT_EQ(Waiting().objectType, 1) << "Sphere takes at once";
  ClickControl(rollup, IDC_SHOW_BOUNDING_OBJECT);
  ClickControl(rollup, IDC_SHOW_AXIS_TRIPOD);
  TypeIntoEdit(rollup, IDC_AXIS_LENGTH_EDIT, "7");
  Drag(At(100, 100), At(110, 100));
  ASSERT_NE(LastMade(), nullptr);
  const Point3 grey(0.5f, 0.5f, 0.5f);
  EXPECT_EQ(Fields(LastMade()->GetObjectRef()), (HelperFields{0, 0, EdgeOfDrag(10), 7, grey, 1}));
  // The waiting object already has the last drag's edge length, the hidden box and the sphere, but
  // its tripod is on at 20 again. From here on it differs from the rollup, which still shows the
  // tripod off and 7.
  EXPECT_EQ(Fields(host.createMode.WaitingObject()),
            (HelperFields{0, 1, EdgeOfDrag(10), 20, grey, 1}));
  EXPECT_FALSE(Checked(IDC_SHOW_AXIS_TRIPOD)) << "the rollup still shows the user's settings";
  EXPECT_EQ(ControlText(rollup, IDC_AXIS_LENGTH_EDIT), "7.0");
  Drag(At(50, 50), At(50, 70));
  // The second drag sends only the edge length from the rollup to the object. Had it sent the
  // other controls too, the tripod would be off and its length 7.
  EXPECT_EQ(Fields(LastMade()->GetObjectRef()), (HelperFields{0, 1, EdgeOfDrag(20), 20, grey, 1}));
}

TEST_F(DummyCreationTest, APickedColorGoesToTheObjectAndTheNextWithoutARedraw) {
  host.recorder.Clear();
  EXPECT_EQ(PickColor(255, 0, 0), "New Bounding Object Color");
  EXPECT_EQ(pickerOwner, host.windows.Main());
  // Unlike a change of the edge length, a new colour is stored without telling dependents or
  // redrawing the views.
  EXPECT_THAT(Calls({"NotifyDependents", "RedrawViews"}), IsEmpty());
  EXPECT_TRUE(Waiting().objectColor == Point3(1, 0, 0));
  Drag(At(100, 100), At(110, 100));
  ASSERT_NE(LastMade(), nullptr);
  EXPECT_TRUE(Fields(LastMade()->GetObjectRef()).objectColor == Point3(1, 0, 0));
  // This is a different object from the one checked before the drag, so the colour has been
  // carried over to the next helper.
  EXPECT_TRUE(Waiting().objectColor == Point3(1, 0, 0));
}

// One rollup for the whole stay in create mode; leaving takes it away, and the class defaults
// keep what it showed last.
TEST_F(DummyCreationTest, TheRollupLastsAsLongAsCreateMode) {
  Drag(At(100, 100), At(110, 100));
  ClickControl(rollup, IDC_SHOW_BOUNDING_OBJECT);
  Drag(At(50, 50), At(50, 70));
  EXPECT_EQ(host.scene.Nodes().size(), 2u);
  EXPECT_EQ(Rollup(), rollup);
  // Counted from SetUp on, since the recorder has not been cleared: one page and one registration
  // serve both drags.
  EXPECT_EQ(host.recorder.Count("AddRollupPage"), 1);
  EXPECT_EQ(host.recorder.Count("RegisterDlgWnd"), 1);
  host.recorder.Clear();
  host.createMode.End();
  // The order matters: the dialog is unregistered with the host while its window still exists, and
  // only then is the page deleted.
  EXPECT_THAT(Calls({"UnRegisterDlgWnd", "DeleteRollupPage", "HostError"}),
              ElementsAre("UnRegisterDlgWnd(window)", "DeleteRollupPage(page=page)"));
  EXPECT_FALSE(IsWindow(rollup));
  EXPECT_EQ(host.scene.Nodes().size(), 2u) << "the waiting object had no node";
  // The rollup is gone by now, so a new helper can have these values only from the class defaults:
  // the box switched off by the click and the edge of the second drag.
  HelperFields next = Fields(NewHelper());
  EXPECT_EQ(next.showBoundingObject, 0);
  EXPECT_EQ(next.edgeLength, EdgeOfDrag(20));
}

TEST_F(DummyCreationTest, TheModifyPanelPassesTheRollupFromHelperToHelper) {
  Drag(At(100, 100), At(110, 100));
  Drag(At(40, 100), At(40, 120));
  ASSERT_EQ(host.scene.Nodes().size(), 2u);
  HostNode* first = host.scene.Nodes()[0];
  HostNode* second = host.scene.Nodes()[1];
  host.scene.Select(first);
  host.OpenModifyPanel();
  EXPECT_FALSE(host.createMode.IsOn());
  HWND modifyRollup = Rollup();
  ASSERT_NE(modifyRollup, nullptr);
  EXPECT_NE(modifyRollup, rollup) << "a new page for the modify panel";
  EXPECT_EQ(SpinnerValue(IDC_EDGE_LENGTH_SPINNER), EdgeOfDrag(10));
  EXPECT_TRUE(Checked(IDC_SHOW_AXIS_TRIPOD)) << "the first helper's, as the page opened";
  // The change goes to the helper being edited at once, and leaves the check box different from
  // the second helper's own setting for the check after the selection changes.
  ClickControl(modifyRollup, IDC_SHOW_AXIS_TRIPOD);
  EXPECT_EQ(Helper(first->GetObjectRef()).showAxisTripod, 0);
  // A click on the second helper's outline (x = -60 - 14.1) in the Top viewport.
  PressLeftIn(top, 26, 105);
  ReleaseLeftIn(top, 26, 105);
  ASSERT_THAT(host.scene.Selection(), ElementsAre(second));
  EXPECT_EQ(Rollup(), modifyRollup) << "the page stays";
  // The edge length is loaded from the newly selected helper, while the tripod check box is not:
  // it stays clear although the second helper's tripod is on. Taking over the page must not write
  // that clear box into the helper either.
  EXPECT_EQ(SpinnerValue(IDC_EDGE_LENGTH_SPINNER), EdgeOfDrag(20));
  EXPECT_FALSE(Checked(IDC_SHOW_AXIS_TRIPOD)) << "still as the user left it";
  EXPECT_EQ(Helper(second->GetObjectRef()).showAxisTripod, 1);
  host.modifyPanel.Close();
  EXPECT_EQ(Rollup(), nullptr);
  EXPECT_EQ(host.recorder.Count("HostError"), 0);
}

// What the callback answers for each event, driven directly through an offscreen Top view of
// 200 x 200 pixels at zoom 1, with the object's rollup open.
TEST_F(DummyHelperCreateTest, EachEventGetsTheAnswerOfItsRow) {
  Object* object = NewHelper();
  ASSERT_NE(Open(object), nullptr);
  DummyHelper& helper = Helper(object);
  CreateMouseCallBack* callback = object->GetCreateMouseCallBack();
  ASSERT_NE(callback, nullptr);
  HostViewport viewport(host.scene, ViewKind::Top, kSide, kSide);
  // The rows are one sequence on one object and one matrix, so each builds on those before it and
  // their order matters. The press sets the centre (10, 0, 0); the move to (10, 3) measures 3; the
  // release at (14, -3) is 4 and 3 away, so 5. Moves at point 2, free moves, double clicks and a
  // further point leave the edge length alone.
  const struct {
    int msg, point, x, y;
    int result;
    int suspendSnap;
    float edgeLength;
  } rows[] = {
      {MOUSE_FREEMOVE, 0, 90, 90, CREATE_CONTINUE, 0, 0},
      {MOUSE_POINT, 0, 110, 100, CREATE_CONTINUE, 1, 0},  // the centre at (10, 0, 0)
      {MOUSE_MOVE, 1, 110, 97, CREATE_CONTINUE, 1, EdgeOfDrag(3)},
      {MOUSE_FREEMOVE, 1, 0, 0, CREATE_CONTINUE, 1, EdgeOfDrag(3)},
      {MOUSE_MOVE, 2, 0, 0, CREATE_CONTINUE, 1, EdgeOfDrag(3)},
      {MOUSE_DBLCLICK, 1, 0, 0, CREATE_CONTINUE, 1, EdgeOfDrag(3)},
      {MOUSE_POINT, 1, 114, 103, CREATE_STOP, 0, EdgeOfDrag(5)},
      {MOUSE_POINT, 2, 0, 0, CREATE_CONTINUE, 0, EdgeOfDrag(5)},
  };
  Matrix3 mat;
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.msg) + " at point " + std::to_string(row.point));
    EXPECT_EQ(callback->proc(&viewport, row.msg, row.point, 0, IPoint2(row.x, row.y), mat),
              row.result);
    EXPECT_EQ(helper.suspendSnap, row.suspendSnap);
    EXPECT_EQ(helper.edgeLength, row.edgeLength);
    // The first free move comes before any press, when the matrix does not hold the centre yet, so
    // free moves are let off this check.
    EXPECT_TRUE(mat.GetTrans() == Point3(10, 0, 0) || row.msg == MOUSE_FREEMOVE);
  }
  EXPECT_EQ(SpinnerValue(IDC_EDGE_LENGTH_SPINNER), EdgeOfDrag(5));
}

TEST_F(DummyHelperCreateTest, AnAbortChangesNothingWhateverThePoint) {
  Object* object = NewHelper();
  ASSERT_NE(Open(object), nullptr);
  CreateMouseCallBack* callback = object->GetCreateMouseCallBack();
  HostViewport viewport(host.scene, ViewKind::Top, kSide, kSide);
  // Both states are tried because an abort may come before the press or during the drag. The
  // matrix and the cursor, well away from its centre, are chosen so that an abort that still reset
  // the position or measured a length would show.
  for (int suspendSnap : {0, 1}) {
    Helper(object).suspendSnap = suspendSnap;
    HelperFields before = Fields(object);
    for (int point = 0; point <= 3; point++) {
      SCOPED_TRACE(point);
      Matrix3 mat;
      mat.SetTrans(Point3(1, 2, 3));
      host.recorder.Clear();
      EXPECT_EQ(callback->proc(&viewport, MOUSE_ABORT, point, 0, IPoint2(150, 150), mat),
                CREATE_ABORT);
      EXPECT_EQ(Helper(object).suspendSnap, suspendSnap);
      EXPECT_EQ(Fields(object), before);
      EXPECT_TRUE(mat.GetTrans() == Point3(1, 2, 3));
      EXPECT_THAT(host.recorder.Lines(), IsEmpty());
    }
  }
}

// When the rollup does not edit the object (its page could not be made, or it edits another
// object), the object takes the edge length itself, notifies and redraws, and no spinner moves.
TEST_F(DummyHelperCreateTest, WithoutItsRollupTheObjectTakesTheLengthItself) {
  HostViewport viewport(host.scene, ViewKind::Top, kSide, kSide);
  // Presses at the origin and releases at (4, -3) with no move between, so the release alone must
  // store the length of 5. The recorder is cleared after the press, leaving only the release's
  // calls.
  auto drag = [&](Object* object) {
    CreateMouseCallBack* callback = object->GetCreateMouseCallBack();
    Matrix3 mat;
    callback->proc(&viewport, MOUSE_POINT, 0, 0, IPoint2(100, 100), mat);
    host.recorder.Clear();
    return callback->proc(&viewport, MOUSE_POINT, 1, 0, IPoint2(104, 103), mat);
  };
  Object* unshown = NewHelper();
  dialogs.FailNext();  // the rollup's page
  // Editing begins although the page cannot be made, so the object has to cope with being edited
  // without a spinner. The full record shows just the notification and the redraw.
  unshown->BeginEditParams(&host.ip, 0, nullptr);
  ASSERT_EQ(Rollup(), nullptr);
  EXPECT_EQ(drag(unshown), CREATE_STOP);
  EXPECT_EQ(Helper(unshown).edgeLength, EdgeOfDrag(5));
  EXPECT_THAT(host.recorder.Lines(), ElementsAre(kNotifyChange, kRedrawViews));
  Close(unshown, END_EDIT_REMOVEUI);

  Object* shown = NewHelper();
  Object* other = NewHelper();
  ASSERT_NE(Open(shown), nullptr);
  // The open rollup belongs to `shown`. Moving its spinner would store the drag's length in that
  // object, so both the spinner and `shown` must stay at 0 while `other` gets 7.05.
  EXPECT_EQ(drag(other), CREATE_STOP);
  EXPECT_EQ(Helper(other).edgeLength, EdgeOfDrag(5));
  EXPECT_EQ(Helper(shown).edgeLength, 0.0f);
  EXPECT_EQ(SpinnerValue(IDC_EDGE_LENGTH_SPINNER), 0.0f);
  EXPECT_THAT(Calls({"Spinner.SetValue", "NotifyDependents", "RedrawViews"}),
              ElementsAre(kNotifyChange, kRedrawViews));
}
