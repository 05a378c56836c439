// The rollup of DummyHelper, opened and passed on by BeginEditParams and EndEditParams as the
// command panel calls them, and driven with real messages to its real controls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "drive/ui_input.h"
#include "fennock/resource.h"
#include "hostsdk/custom_controls.h"
#include "rollup_fixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {
class DummyHelperRollupTest : public DummyRollupTest {
 protected:
  // A helper unlike a new one in every stored field but its tripod.
  Object* Marker() {
    // The values go in through Load, which changes this object and leaves the class defaults
    // alone, so a helper made afterwards still shows the defaults.
    Object* helper = NewHelper();
    EXPECT_EQ(Load(helper, FieldChunks({0, 1, 12.5f, 7.5f, Point3(1.0f, 0.5f, 0.0f), 1})), IO_OK);
    return helper;
  }
  // Keeps the recorded order of the two calls, so matching the list with ElementsAre checks their
  // number and sequence as well as their text.
  std::vector<std::string> NotifyAndRedrawCalls() const {
    return Calls({"NotifyDependents", "RedrawViews"});
  }
};

// CB_GETLBTEXT takes no buffer size, so an item's text must fit in 63 characters and the
// terminator. For an item that does not exist the buffer is left alone and the result is "".
std::string ItemText(HWND combo, int item) {
  char text[64] = "";
  SendMessageA(combo, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(text));
  return text;
}
}  // namespace

TEST_F(DummyHelperRollupTest, OpeningFillsEveryControlFromTheObject) {
  Object* helper = Marker();
  // Cleared once the helper is built, so the exact list below holds only the calls that opening
  // makes.
  host.recorder.Clear();
  HWND rollup = Open(helper);
  ASSERT_NE(rollup, nullptr);
  // The whole list has to match, so an extra call fails as well as a missing one. The values are
  // set with notify=0, which keeps the spinners from reporting a change while they are filled. The
  // colour is a COLORREF with red in the lowest byte: 255, 127, 0 reads 0x007fff.
  EXPECT_THAT(
      host.recorder.Lines(),
      ElementsAre(
          "AddRollupPage(template=#" + IdText(IDD_DUMMY_PARAMS) + " title=Dummy Helper flags=0)",
          "GetISpinner(id=" + IdText(IDC_EDGE_LENGTH_SPINNER) + ")",
          "Spinner.SetLimits(id=" + IdText(IDC_EDGE_LENGTH_SPINNER) +
              " min=0 max=1000000 limitCurrent=0)",
          "Spinner.SetScale(id=" + IdText(IDC_EDGE_LENGTH_SPINNER) + " scale=1)",
          "Spinner.SetValue(id=" + IdText(IDC_EDGE_LENGTH_SPINNER) + " value=12.5 notify=0)",
          "Spinner.LinkToEdit(id=" + IdText(IDC_EDGE_LENGTH_SPINNER) +
              " edit=" + IdText(IDC_EDGE_LENGTH_EDIT) + " type=2)",
          "ReleaseISpinner(id=" + IdText(IDC_EDGE_LENGTH_SPINNER) + ")",
          "GetISpinner(id=" + IdText(IDC_AXIS_LENGTH_SPINNER) + ")",
          "Spinner.SetLimits(id=" + IdText(IDC_AXIS_LENGTH_SPINNER) +
              " min=0 max=1000000 limitCurrent=0)",
          "Spinner.SetScale(id=" + IdText(IDC_AXIS_LENGTH_SPINNER) + " scale=1)",
          "Spinner.SetValue(id=" + IdText(IDC_AXIS_LENGTH_SPINNER) + " value=7.5 notify=0)",
          "Spinner.LinkToEdit(id=" + IdText(IDC_AXIS_LENGTH_SPINNER) +
              " edit=" + IdText(IDC_AXIS_LENGTH_EDIT) + " type=2)",
          "ReleaseISpinner(id=" + IdText(IDC_AXIS_LENGTH_SPINNER) + ")",
          "GetIColorSwatch(id=" + IdText(IDC_OBJECT_COLOR) +
              " colour=0x007fff name=New Bounding Object Color)",
          "ReleaseIColorSwatch(id=" + IdText(IDC_OBJECT_COLOR) + ")", "RegisterDlgWnd(window)"))
      << "the limits in their integer form; (1, 0.5, 0) as 255, 127, 0";
  EXPECT_THAT(host.ip.RegisteredDialogWindows(), ElementsAre(rollup));
  // The window's user data ties the page to the object it edits; it is 0 while the page is
  // detached.
  EXPECT_EQ(GetWindowLongPtrA(rollup, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(helper));
  EXPECT_FALSE(Checked(IDC_SHOW_BOUNDING_OBJECT));
  EXPECT_TRUE(Checked(IDC_SHOW_AXIS_TRIPOD));
  EXPECT_EQ(ControlText(rollup, IDC_EDGE_LENGTH_EDIT), "12.5");
  EXPECT_EQ(ControlText(rollup, IDC_AXIS_LENGTH_EDIT), "7.5");
  HWND combo = GetDlgItem(rollup, IDC_OBJECT_TYPE);
  ASSERT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(ItemText(combo, 0), "Cube");
  EXPECT_EQ(ItemText(combo, 1), "Sphere");
  EXPECT_EQ(ShapeShown(), 1);
  EXPECT_EQ(ControlText(rollup, IDC_VERSION_LABEL), "V 0.2 - 02.08.1999");
  EXPECT_THAT(NotifyAndRedrawCalls(), IsEmpty()) << "opening changes nothing";
}

// Each component times 255, truncated toward zero, then limited to 0..255.
TEST_F(DummyHelperRollupTest, TheSwatchShowsEachComponentAsATruncatedLimitedByte) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // `shown` is written blue, green, red from the left. In the third row red 0.999 gives 254 (fe),
  // green 0.0039 gives 0 and blue 0.0040 gives 1, hence 0x0100fe.
  const struct {
    Point3 color;
    const char* shown;
  } rows[] = {
      {Point3(0.5f, 0.5f, 0.5f), "0x7f7f7f"},          // 127.5 each: 127, 127, 127
      {Point3(1.0f, 0.0f, 0.0f), "0x0000ff"},          // red 255
      {Point3(0.999f, 0.0039f, 0.0040f), "0x0100fe"},  // 254.7, 0.99, 1.02
      {Point3(1.5f, -0.25f, 300.0f), "0xff00ff"},      // limited
      {Point3(nan, 1.0f, -nan), "0x00ff00"},           // no number shows as 0
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.shown);
    Object* helper = NewHelper();
    // Set before the rollup opens, because the swatch takes its colour when the page is created.
    Helper(helper).objectColor = row.color;
    host.recorder.Clear();
    Open(helper);
    EXPECT_THAT(
        Calls({"GetIColorSwatch"}),
        ElementsAre(std::string("GetIColorSwatch(id=" + IdText(IDC_OBJECT_COLOR) + " colour=") +
                    row.shown + " name=New Bounding Object Color)"));
    // The page must go after each row: one left up would be passed on to the next helper without a
    // new swatch, and GetIColorSwatch would not be recorded again.
    Close(helper, END_EDIT_REMOVEUI);
  }
}

TEST_F(DummyHelperRollupTest, AColorPickedIsStoredWithoutARedraw) {
  // A picked byte is divided by 255 in double and then narrowed to float. So 127 is stored as
  // about 0.498, a little under the 0.5 of a new helper's grey.
  const struct {
    int red, green, blue;
    Point3 stored;
  } rows[] = {
      {255, 0, 0, Point3(1.0f, 0.0f, 0.0f)},
      {127, 127, 127,
       Point3((float)(127 * (1.0 / 255)), (float)(127 * (1.0 / 255)), (float)(127 * (1.0 / 255)))},
      {1, 128, 254, Point3((float)(1 / 255.0), (float)(128 / 255.0), (float)(254 / 255.0))},
  };
  Object* helper = NewHelper();
  HWND rollup = Open(helper);
  ASSERT_NE(rollup, nullptr);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.red);
    host.recorder.Clear();
    EXPECT_EQ(PickColor(row.red, row.green, row.blue), "New Bounding Object Color");
    EXPECT_EQ(pickerOwner, host.windows.Main()) << "modal to the host's window";
    EXPECT_TRUE(Helper(helper).objectColor == row.stored);
    // A helper made now, with the rollup still open, already has the colour: it becomes the
    // default at the pick and not when the rollup closes.
    EXPECT_TRUE(Fields(NewHelper()).objectColor == row.stored) << "and the class default";
    EXPECT_THAT(NotifyAndRedrawCalls(), IsEmpty());
  }
}

TEST_F(DummyHelperRollupTest, CheckBoxesAndSpinnersSetTheirFieldThenNotifyAndRedraw) {
  Object* helper = NewHelper();
  HWND rollup = Open(helper);
  ASSERT_NE(rollup, nullptr);
  // A reference to the live object, so each `took` below sees the field as it is after its `act`.
  DummyHelper& fields = Helper(helper);
  // The rows share one helper and build on each other. The box starts shown, so the first click
  // hides it and the second shows it again. Typing 33.5 first gives the -5 row a value to change,
  // since a new helper's edge is already 0.
  const struct {
    const char* action;
    std::function<void()> act;
    std::function<bool()> took;
  } rows[] = {
      {"box off", [&] { ClickControl(rollup, IDC_SHOW_BOUNDING_OBJECT); },
       [&] { return fields.showBoundingObject == 0; }},
      {"box on", [&] { ClickControl(rollup, IDC_SHOW_BOUNDING_OBJECT); },
       [&] { return fields.showBoundingObject == 1; }},
      {"tripod off", [&] { ClickControl(rollup, IDC_SHOW_AXIS_TRIPOD); },
       [&] { return fields.showAxisTripod == 0; }},
      {"edge 33.5", [&] { TypeIntoEdit(rollup, IDC_EDGE_LENGTH_EDIT, "33.5"); },
       [&] { return fields.edgeLength == 33.5f; }},
      {"edge below the limit", [&] { TypeIntoEdit(rollup, IDC_EDGE_LENGTH_EDIT, "-5"); },
       [&] { return fields.edgeLength == 0.0f; }},
      {"edge above the limit", [&] { TypeIntoEdit(rollup, IDC_EDGE_LENGTH_EDIT, "2e6"); },
       [&] { return fields.edgeLength == 1000000.0f; }},
      {"axis 4.5", [&] { TypeIntoEdit(rollup, IDC_AXIS_LENGTH_EDIT, "4.5"); },
       [&] { return fields.axisLength == 4.5f; }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.action);
    host.recorder.Clear();
    row.act();
    EXPECT_TRUE(row.took());
    // Exactly one notification and then one redraw for each action, also when the typed value was
    // limited.
    EXPECT_THAT(NotifyAndRedrawCalls(), ElementsAre(kNotifyChange, kRedrawViews));
  }
  // Box state and edge length become defaults only when the rollup lets go of the object; tripod
  // and axis length never do.
  EXPECT_EQ(Fields(NewHelper()), InitialFields()) << "none of these is a default before the end";
}

// Every notification of the combo box makes the edited object's shape the default, a selection
// change or not.
TEST_F(DummyHelperRollupTest, EveryNotificationOfTheShapeBoxSetsTheDefaultShape) {
  Object* sphere = Marker();
  HWND rollup = Open(sphere);
  ASSERT_NE(rollup, nullptr);
  // Neither loading the sphere nor opening its rollup has touched the default, so the change
  // checked further down comes from the message alone.
  EXPECT_EQ(Fields(NewHelper()).objectType, 0);
  host.recorder.Clear();
  // Sent by hand with the control id in the low word and the code in the high word. CBN_SETFOCUS
  // changes no selection, so the default can only have come from the object's present shape.
  SendMessageA(rollup, WM_COMMAND, MAKEWPARAM(IDC_OBJECT_TYPE, CBN_SETFOCUS),
               reinterpret_cast<LPARAM>(GetDlgItem(rollup, IDC_OBJECT_TYPE)));
  EXPECT_EQ(Fields(NewHelper()).objectType, 1) << "the edited object's shape";
  EXPECT_THAT(NotifyAndRedrawCalls(), ElementsAre(kNotifyChange, kRedrawViews));
  ChooseComboItem(rollup, IDC_OBJECT_TYPE, 0);
  EXPECT_EQ(Helper(sphere).objectType, 0) << "at once";
  EXPECT_EQ(Fields(NewHelper()).objectType, 0);
}

// The rollup stays from one object to the next: only the box check box and the edge length take
// the new object's values; the rest keeps what the user last set.
TEST_F(DummyHelperRollupTest, PassingTheRollupOnUpdatesOnlyTheBoxAndTheEdgeLength) {
  Object* first = NewHelper();
  HWND rollup = Open(first);
  ASSERT_NE(rollup, nullptr);
  // These edits leave the controls different from the second helper's values, with the tripod off
  // against on and axis length 3 against 7.5, so a control that was refreshed would show it.
  ChooseComboItem(rollup, IDC_OBJECT_TYPE, 1);
  ClickControl(rollup, IDC_SHOW_AXIS_TRIPOD);
  TypeIntoEdit(rollup, IDC_AXIS_LENGTH_EDIT, "3");
  PickColor(0, 0, 255);
  // Without END_EDIT_REMOVEUI the page stays up and only loses its object.
  Close(first, 0);
  EXPECT_EQ(GetWindowLongPtrA(rollup, GWLP_USERDATA), 0) << "detached";
  Object* second = Marker();
  // Taken before the second helper is opened, for the check at the end that opening wrote nothing
  // into it.
  HelperFields secondFields = Fields(second);
  host.recorder.Clear();
  EXPECT_EQ(Open(second), rollup);
  EXPECT_THAT(host.recorder.Lines(),
              ElementsAre("GetISpinner(id=" + IdText(IDC_EDGE_LENGTH_SPINNER) + ")",
                          "Spinner.SetValue(id=" + IdText(IDC_EDGE_LENGTH_SPINNER) +
                              " value=12.5 notify=0)",
                          "ReleaseISpinner(id=" + IdText(IDC_EDGE_LENGTH_SPINNER) + ")"))
      << "no page, no swatch, no other spinner";
  EXPECT_EQ(GetWindowLongPtrA(rollup, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(second));
  EXPECT_FALSE(Checked(IDC_SHOW_BOUNDING_OBJECT)) << "the second object's";
  EXPECT_EQ(SpinnerValue(IDC_EDGE_LENGTH_SPINNER), 12.5f);
  EXPECT_FALSE(Checked(IDC_SHOW_AXIS_TRIPOD)) << "as the user left it";
  EXPECT_EQ(SpinnerValue(IDC_AXIS_LENGTH_SPINNER), 3.0f);
  EXPECT_EQ(ShapeShown(), 1);
  EXPECT_EQ(Fields(second), secondFields) << "the rollup shows; it does not write";
}

TEST_F(DummyHelperRollupTest, ADetachedRollupIgnoresItsControls) {
  Object* helper = NewHelper();
  HWND rollup = Open(helper);
  ASSERT_NE(rollup, nullptr);
  Close(helper, 0);
  // Both snapshots come after Close, because closing itself moves the box state and edge length
  // into the defaults.
  HelperFields before = Fields(helper);
  HelperFields defaults = Fields(NewHelper());
  host.recorder.Clear();
  ClickControl(rollup, IDC_SHOW_BOUNDING_OBJECT);
  ClickControl(rollup, IDC_SHOW_AXIS_TRIPOD);
  ChooseComboItem(rollup, IDC_OBJECT_TYPE, 1);
  TypeIntoEdit(rollup, IDC_EDGE_LENGTH_EDIT, "40");
  TypeIntoEdit(rollup, IDC_AXIS_LENGTH_EDIT, "9");
  PickColor(255, 0, 0);
  // No answer is left waiting, so the picker did open and was answered, although the page had no
  // object to store the colour in.
  EXPECT_EQ(dialogs.PendingCount(), 0) << "the swatch itself still works";
  EXPECT_EQ(Fields(helper), before);
  EXPECT_EQ(Fields(NewHelper()), defaults);
  EXPECT_THAT(NotifyAndRedrawCalls(), IsEmpty());
}

TEST_F(DummyHelperRollupTest, OnlyRemoveUiTakesTheRollupAway) {
  // With 0 the page must survive and serve the next helper; with END_EDIT_REMOVEUI the next helper
  // must get a page of its own.
  for (ULONG flags : {0ul, END_EDIT_REMOVEUI}) {
    SCOPED_TRACE(flags);
    Object* helper = NewHelper();
    HWND rollup = Open(helper);
    ASSERT_NE(rollup, nullptr);
    host.recorder.Clear();
    Close(helper, flags);
    if (flags == END_EDIT_REMOVEUI) {
      // HostError is in the filter so that an error recorded by the host during removal breaks the
      // match. The window is unregistered before its page is deleted.
      EXPECT_THAT(Calls({"UnRegisterDlgWnd", "DeleteRollupPage", "HostError"}),
                  ElementsAre("UnRegisterDlgWnd(window)", "DeleteRollupPage(page=page)"));
      EXPECT_FALSE(IsWindow(rollup));
      EXPECT_THAT(host.ip.RegisteredDialogWindows(), IsEmpty());
    } else {
      EXPECT_THAT(Calls({"UnRegisterDlgWnd", "DeleteRollupPage"}), IsEmpty());
      EXPECT_TRUE(IsWindow(rollup));
    }
    Object* next = NewHelper();
    host.recorder.Clear();
    HWND nextRollup = Open(next);
    EXPECT_EQ(host.recorder.Count("AddRollupPage"), flags == END_EDIT_REMOVEUI ? 1 : 0);
    EXPECT_EQ(nextRollup == rollup, flags == 0);
    // Removes the page in both cases, so the next pass starts without one.
    Close(next, END_EDIT_REMOVEUI);
    EXPECT_EQ(Rollup(), nullptr);
  }
}

// The four defaults follow the rollup (shape and colour at each change, box state and edge length
// when it lets go of an object); only a file reset takes them back to their start values.
TEST_F(DummyHelperRollupTest, ResetClassParamsRestoresTheStartValuesOnlyForAFileReset) {
  Object* helper = NewHelper();
  HWND rollup = Open(helper);
  ASSERT_NE(rollup, nullptr);
  ChooseComboItem(rollup, IDC_OBJECT_TYPE, 1);
  PickColor(0, 255, 0);
  ClickControl(rollup, IDC_SHOW_BOUNDING_OBJECT);
  TypeIntoEdit(rollup, IDC_EDGE_LENGTH_EDIT, "12");
  ClickControl(rollup, IDC_SHOW_AXIS_TRIPOD);  // no default: the tripod is always shown
  TypeIntoEdit(rollup, IDC_AXIS_LENGTH_EDIT, "3");
  // The edited object's box is already hidden here, yet a new helper still has it shown.
  EXPECT_EQ(Fields(NewHelper()).showBoundingObject, 1) << "not before the rollup lets go";
  Close(helper, END_EDIT_REMOVEUI);
  // Box state, edge length, colour and shape follow the edits. Tripod and axis length stay at 1
  // and 20, although the edited helper itself now holds 0 and 3.
  const HelperFields changed = {0, 1, 12.0f, 20.0f, Point3(0, 1, 0), 1};
  EXPECT_EQ(Fields(NewHelper()), changed);
  descriptor->ResetClassParams(FALSE);
  EXPECT_EQ(Fields(NewHelper()), changed) << "kept";
  descriptor->ResetClassParams(TRUE);
  EXPECT_EQ(Fields(NewHelper()), InitialFields()) << "a cube, shown, of edge 0, grey";
}
