// The set-up dialog and the About box under Wine, answered as a user would answer them.
#include <windows.h>

#include <colordlg.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "quillan/resource.h"
#include "quillan_fixture.h"

using ::testing::ElementsAre;

namespace {
// Text longer than 255 characters is cut to fit the buffer, and a window without text gives an
// empty string.
std::string WindowText(HWND window) {
  char text[256] = "";
  GetWindowTextA(window, text, sizeof(text));
  return text;
}
}  // namespace

class QuillanDialogTest : public QuillanTest {
 protected:
  // The tests below expect 1 after OK, 0 after Cancel and -1 when the dialog could not be created.
  BOOL ShowControl() { return Filter()->ShowControl(host.windows.Main()); }
};

TEST_F(QuillanDialogTest, OkWithoutTouchingTheSwatchesRequantisesTheColors) {
  const BMM_Color_64 start = {0, 0x1234, 65535, 7};
  const BMM_Color_64 end = {0x00FF, 0xFF00, 0x8001, 9};
  ASSERT_TRUE(run.LoadConfigure(QuillanBlock(0xDEADBEEF, start, end)));
  std::string caption;
  // ShowControl returns once the dialog has closed, so the answer to it has to be queued before
  // the call.
  dialogs.Then([&caption](HWND dialog) {
    caption = WindowText(dialog);
    PressDialogButton(dialog, IDOK);
  });
  // Drops what was recorded during set-up, because the exact list of calls is compared below.
  host.recorder.Clear();
  EXPECT_EQ(ShowControl(), 1);
  EXPECT_EQ(caption, "Select a Quillan");
  // The swatches carry 8 bits per channel. OK keeps the high byte and sets the low byte to 0xFF,
  // so 0x8001 becomes 0x80FF and 0xFF00 becomes 0xFFFF.
  EXPECT_EQ(run.SaveConfigure(),
            QuillanBlock(0xDEADBEEF, {255, 0x12FF, 65535, 7}, {0x00FF, 0xFFFF, 0x80FF, 9}))
      << "0 becomes 255, 0x1234 becomes 0x12FF, 65535 stays; reserved and alphas untouched";
  // Swatch colours are in COLORREF order, blue in the high byte. Start has red 0x00, green 0x12
  // and blue 0xFF, which prints as 0xff1200.
  EXPECT_THAT(
      host.recorder.Lines(),
      ElementsAre(
          "InitCustomControls(quillan.flt)", "CenterWindow(window=0 parent=window)",
          "GetIColorSwatch(id=" + IdText(IDC_START_COLOR) + " colour=0xff1200 name=Quillan Start)",
          "GetIColorSwatch(id=" + IdText(IDC_END_COLOR) + " colour=0x80ff00 name=Quillan End)",
          "ReleaseIColorSwatch(id=" + IdText(IDC_START_COLOR) + ")",
          "ReleaseIColorSwatch(id=" + IdText(IDC_END_COLOR) + ")"));
}

TEST_F(QuillanDialogTest, CancelChangesNothingAndTheDialogOpensAgain) {
  const Block stored = QuillanBlock(0x01020304, {0x1234, 0, 1, 2}, {3, 4, 0x5678, 5});
  ASSERT_TRUE(run.LoadConfigure(stored));
  dialogs.Press(IDCANCEL);
  EXPECT_EQ(ShowControl(), 0);
  EXPECT_EQ(run.SaveConfigure(), stored) << "byte for byte";
  // Both swatches have to be released on Cancel as well as on OK.
  EXPECT_EQ(host.recorder.Count("ReleaseIColorSwatch"), 2);
  // Pressing OK the second time shows that the cancelled dialog left the stored colours as they
  // were: the values come from the block, with 0 and 1 becoming 255 and 0x5678 becoming 0x56FF.
  dialogs.Press(IDOK);
  EXPECT_EQ(ShowControl(), 1);
  EXPECT_EQ(run.SaveConfigure(),
            QuillanBlock(0x01020304, {0x12FF, 255, 255, 2}, {255, 255, 0x56FF, 5}));
}

TEST_F(QuillanDialogTest, AColorPickedInTheStartSwatchIsTakenOnOk) {
  // A lambda cannot capture a member by its name, so the driver is captured through this local
  // reference.
  DialogDriver& driver = dialogs;
  dialogs.Then([&driver](HWND dialog) {
    // The answer for the picker is queued from inside the answer for the dialog, since the picker
    // opens second and the outer dialog's handle is needed to close it.
    driver.Then([dialog](HWND picker) {
      EXPECT_EQ(WindowText(picker), "Quillan Start");
      SetDlgItemTextA(picker, COLOR_RED, "18");    // 0x12
      SetDlgItemTextA(picker, COLOR_GREEN, "52");  // 0x34
      SetDlgItemTextA(picker, COLOR_BLUE, "86");   // 0x56
      PressDialogButton(picker, IDOK);
      PressDialogButton(dialog, IDOK);  // handled once the picker has closed
    });
    // The click is posted, not sent, so this handler returns before the swatch opens its picker.
    PostMessageA(GetDlgItem(dialog, IDC_START_COLOR), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  });
  EXPECT_EQ(ShowControl(), 1);
  // Nothing pending means that both queued answers were used, so the picker did open.
  EXPECT_EQ(dialogs.PendingCount(), 0);
  // The picked bytes get the low byte 0xFF: 18 is 0x12 and is stored as 0x12FF. The end colour is
  // the white of a new filter, which passes through its swatch unchanged.
  EXPECT_EQ(run.SaveConfigure(),
            QuillanBlock(0, {0x12FF, 0x34FF, 0x56FF, 65535}, {65535, 65535, 65535, 65535}));
}

TEST_F(QuillanDialogTest, AColorPickedAndThenCancelledIsDropped) {
  const Block before = run.SaveConfigure();
  DialogDriver& driver = dialogs;
  dialogs.Then([&driver](HWND dialog) {
    driver.Then([dialog](HWND picker) {
      // The picker is confirmed, so the swatch holds a new colour, and only Cancel in the outer
      // dialog keeps it out of the block.
      SetDlgItemTextA(picker, COLOR_RED, "200");
      PressDialogButton(picker, IDOK);
      PressDialogButton(dialog, IDCANCEL);
    });
    PostMessageA(GetDlgItem(dialog, IDC_END_COLOR), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  });
  EXPECT_EQ(ShowControl(), 0);
  EXPECT_EQ(run.SaveConfigure(), before);
}

TEST_F(QuillanDialogTest, ADialogThatCannotBeCreatedReportsFailureAndChangesNothing) {
  const Block before = run.SaveConfigure();
  dialogs.FailNext();
  EXPECT_EQ(ShowControl(), -1);
  EXPECT_EQ(run.SaveConfigure(), before);
  // No swatch is fetched, since there is no dialog to fetch it from.
  EXPECT_EQ(host.recorder.Count("GetIColorSwatch"), 0);
}

TEST_F(QuillanDialogTest, TheAboutBoxIsCenteredAndClosesWithOkOrEscape) {
  std::string caption;
  dialogs.Then([&caption](HWND dialog) {
    caption = WindowText(dialog);
    PressDialogButton(dialog, IDOK);
  });
  // Answers are used in the order they were queued: OK closes the first box, and IDCANCEL, the id
  // that Escape sends in a dialog, closes the second.
  dialogs.Press(IDCANCEL);
  host.recorder.Clear();
  Filter()->ShowAbout(host.windows.Main());
  Filter()->ShowAbout(host.windows.Main());
  EXPECT_EQ(caption, "About Quillan Filter");
  EXPECT_EQ(dialogs.PendingCount(), 0);
  EXPECT_THAT(host.recorder.Lines(), ElementsAre("CenterWindow(window=0 parent=window)",
                                                 "CenterWindow(window=0 parent=window)"))
      << "the About box needs no custom controls";
}
