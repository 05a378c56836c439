// The spinner in a real dialog: what reaches the dialog when the user or a program changes it.
#include <gtest/gtest.h>

#include <vector>

#include "hostsdk/custom_controls.h"
#include "sdk_test_resources.h"

namespace {
// One CC_SPINNER_CHANGE message: the low word of wParam is the control ID, the high word tells
// whether a drag caused it, and the value comes from the interface in lParam.
struct SpinnerChange {
  int id;
  int dragging;
  float value;
};

std::vector<SpinnerChange> changesSeen;

INT_PTR CALLBACK RecordingDialogProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == CC_SPINNER_CHANGE) {
    ISpinnerControl* spinner = reinterpret_cast<ISpinnerControl*>(lParam);
    // Reading the value inside the handler proves that the spinner stores it before telling the
    // dialog.
    changesSeen.push_back({LOWORD(wParam), HIWORD(wParam), spinner->GetFVal()});
    return TRUE;
  }
  return message == WM_INITDIALOG;
}

class SpinnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitCustomControls(GetModuleHandleA(nullptr));
    changesSeen.clear();
    dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SPINNER_TEST),
                                nullptr, RecordingDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    spinnerWindow = GetDlgItem(dialog, IDC_TEST_SPINNER);
    edit = GetDlgItem(dialog, IDC_TEST_EDIT);
    spinner = GetISpinner(spinnerWindow);
    ASSERT_NE(spinner, nullptr);
    // Each test starts at 10 within 1 to 4096, with a step of 1. The FALSE arguments keep this
    // setup out of changesSeen.
    spinner->SetLimits(1, 4096, FALSE);
    spinner->SetScale(1.0f);
    spinner->SetValue(10, FALSE);
    spinner->LinkToEdit(edit, EDITTYPE_POS_INT);
  }
  void TearDown() override {
    ReleaseISpinner(spinner);
    // In the test that destroys the dialog itself this handle is null, and DestroyWindow then
    // simply returns FALSE.
    DestroyWindow(dialog);
  }

  std::string EditText() {
    char text[64] = "";
    GetWindowTextA(edit, text, sizeof(text));
    return text;
  }
  // Replaces the text, then sends the Return character that makes the spinner take it. Losing the
  // focus does the same, which one test drives with WM_KILLFOCUS.
  void Type(const char* text) {
    SetWindowTextA(edit, text);
    SendMessageA(edit, WM_CHAR, VK_RETURN, 0);
  }
  // Only y matters to the tests: 1 hits the upper arrow and Height() - 2 the lower one.
  void Press(int y) { SendMessageA(spinnerWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, y)); }
  // A y above the window, such as -9, travels as a 16-bit word that has to be read back as signed.
  void Move(int y) { SendMessageA(spinnerWindow, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(3, y)); }
  void Release(int y) { SendMessageA(spinnerWindow, WM_LBUTTONUP, 0, MAKELPARAM(3, y)); }
  int Height() {
    RECT client;
    GetClientRect(spinnerWindow, &client);
    return client.bottom;
  }

  HWND dialog = nullptr;
  HWND spinnerWindow = nullptr;
  HWND edit = nullptr;
  ISpinnerControl* spinner = nullptr;
};
}  // namespace

TEST_F(SpinnerTest, SetValueNotifiesOnlyWhenAsked) {
  spinner->SetValue(20, FALSE);
  EXPECT_TRUE(changesSeen.empty());
  EXPECT_EQ(spinner->GetIVal(), 20);
  EXPECT_EQ(EditText(), "20");
  spinner->SetValue(30, TRUE);
  ASSERT_EQ(changesSeen.size(), 1u);
  EXPECT_EQ(changesSeen[0].id, IDC_TEST_SPINNER);
  EXPECT_EQ(changesSeen[0].value, 30.0f);
  spinner->SetValue(30, TRUE);
  EXPECT_EQ(changesSeen.size(), 2u) << "a notified SetValue reports even an unchanged value";
}

TEST_F(SpinnerTest, ValuesAreClampedToTheLimits) {
  spinner->SetValue(5000, FALSE);
  EXPECT_EQ(spinner->GetIVal(), 4096);
  spinner->SetValue(-3, FALSE);
  EXPECT_EQ(spinner->GetIVal(), 1);
  // Rounded to the nearest whole number; cutting off the fraction would give 7.
  spinner->SetValue(7.6f, FALSE);
  EXPECT_EQ(spinner->GetFVal(), 8.0f) << "an integer spinner holds whole numbers";
  spinner->SetValue(50, FALSE);
  // The value 50 now lies above the new upper limit and is pulled down to 10.
  spinner->SetLimits(1, 10, TRUE);
  EXPECT_EQ(spinner->GetIVal(), 10);
}

TEST_F(SpinnerTest, ArrowsStepByTheScaleAndReportEachChange) {
  Press(1);
  Release(1);
  Press(Height() - 2);
  Release(Height() - 2);
  Press(Height() - 2);
  Release(Height() - 2);
  // Three press and release pairs give three messages, 10 to 11 to 10 to 9, so a release adds none
  // of its own.
  ASSERT_EQ(changesSeen.size(), 3u);
  EXPECT_EQ(changesSeen[0].value, 11.0f);
  EXPECT_EQ(changesSeen[1].value, 10.0f);
  EXPECT_EQ(changesSeen[2].value, 9.0f);
  EXPECT_EQ(changesSeen[0].dragging, 0);
  EXPECT_EQ(EditText(), "9");
}

TEST_F(SpinnerTest, AnArrowAtTheLimitChangesNothingAndSaysNothing) {
  spinner->SetValue(4096, FALSE);
  // One step up from 4096 is clamped back to 4096, and an unchanged value sends no message.
  Press(1);
  Release(1);
  EXPECT_TRUE(changesSeen.empty());
  EXPECT_EQ(spinner->GetIVal(), 4096);
}

TEST_F(SpinnerTest, DraggingChangesTheValueByPixels) {
  Press(1);  // upper arrow: 11
  Move(-9);  // ten pixels up from the press: 10 + 10
  Release(-9);
  // One message comes from the press and one from the move. The drag counts from 10, the value
  // before the press, and not from the 11 that the arrow had produced.
  ASSERT_EQ(changesSeen.size(), 2u);
  EXPECT_EQ(changesSeen[1].value, 20.0f);
  EXPECT_EQ(changesSeen[1].dragging, 1);
}

TEST_F(SpinnerTest, TypingIntoTheLinkedEditSetsTheValue) {
  Type("42");
  ASSERT_EQ(changesSeen.size(), 1u);
  EXPECT_EQ(changesSeen[0].value, 42.0f);
  // The number is valid but too large, so it is clamped and the box is rewritten to show the value
  // really held.
  Type("9999");
  EXPECT_EQ(spinner->GetIVal(), 4096);
  EXPECT_EQ(EditText(), "4096");
  // Rejected text must restore the box without a message, so the count taken here has to hold
  // after the loop.
  size_t before = changesSeen.size();
  for (const char* rejected : {"abc", "-4", "", "12x"}) {
    Type(rejected);
    EXPECT_EQ(EditText(), "4096") << "\"" << rejected << "\" is not a positive integer";
  }
  EXPECT_EQ(changesSeen.size(), before);
  SetWindowTextA(edit, "77");
  SendMessageA(edit, WM_KILLFOCUS, 0, 0);
  EXPECT_EQ(spinner->GetIVal(), 77) << "leaving the box takes what was typed";
}

TEST_F(SpinnerTest, FloatSpinnersShowDecimals) {
  spinner->SetLimits(0, 1000000, FALSE);
  // Linking the same edit again with another type turns the whole-number spinner into a fractional
  // one: 14.1 is now kept, where 7.6 became 8.
  spinner->LinkToEdit(edit, EDITTYPE_FLOAT);
  spinner->SetValue(14.1f, FALSE);
  EXPECT_EQ(EditText(), "14.1");
  EXPECT_EQ(spinner->GetFVal(), 14.1f);
  spinner->SetValue(0.0f, FALSE);
  EXPECT_EQ(EditText(), "0.0");
  Type("2.5");
  EXPECT_EQ(spinner->GetFVal(), 2.5f);
}

TEST_F(SpinnerTest, HandlesOfOtherWindowsAndGoneWindowsAreSafe) {
  EXPECT_EQ(GetISpinner(edit), nullptr);
  EXPECT_EQ(GetISpinner(nullptr), nullptr);
  // Both handles outlive the window: this one is released below, the fixture's own in TearDown.
  ISpinnerControl* second = GetISpinner(spinnerWindow);
  DestroyWindow(dialog);
  dialog = nullptr;
  second->SetValue(3, TRUE);
  // With the window gone the answer is 0, neither the 3 just set nor the lower limit of 1.
  EXPECT_EQ(second->GetIVal(), 0);
  ReleaseISpinner(second);
}
