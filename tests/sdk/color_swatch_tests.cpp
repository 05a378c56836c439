// The colour swatch in a real dialog: binding, setting, and the system colour picker that a
// click opens, driven as a user would drive it.
#include <windows.h>

#include <colordlg.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_test.h"
#include "hostsdk/custom_controls.h"
#include "sdk_test_resources.h"

using ::testing::ElementsAre;

namespace {
struct ColorChange {
  int id;
  COLORREF color;  // what the interface handed with the message reports
};

// Filled by the dialog procedure, a plain callback with no pointer to the fixture. SetUp empties
// it so that no test sees the messages of the one before.
std::vector<ColorChange> changesSeen;

INT_PTR CALLBACK RecordingDialogProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == CC_COLOR_CHANGE) {
    IColorSwatch* swatch = reinterpret_cast<IColorSwatch*>(lParam);
    // The colour is read while the message is being handled, so the tests also prove that the new
    // colour is in place before the parent hears of it. A null interface is stored as 0xFFFFFFFF,
    // which no RGB() value equals because RGB() leaves the top byte zero.
    changesSeen.push_back({LOWORD(wParam), swatch ? swatch->GetColor() : 0xFFFFFFFF});
    return TRUE;
  }
  return message == WM_INITDIALOG;
}

std::string WindowText(HWND window) {
  char text[256] = "";
  GetWindowTextA(window, text, sizeof(text));
  return text;
}

class ColorSwatchTest : public HostTest {
 protected:
  void SetUp() override {
    // Must come before the dialog is created: a template naming a window class that is not
    // registered normally makes CreateDialogParamA fail.
    InitCustomControls(GetModuleHandleA(nullptr));
    changesSeen.clear();
    dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SPINNER_TEST),
                                nullptr, RecordingDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    swatchWindow = GetDlgItem(dialog, IDC_TEST_SWATCH);
    swatch = GetIColorSwatch(swatchWindow, RGB(1, 2, 3), "Probe Colour");
    ASSERT_NE(swatch, nullptr);
  }
  void TearDown() override {
    // TearDown also runs when an ASSERT stops SetUp, so swatch may still be null here.
    ReleaseIColorSwatch(swatch);
    if (dialog) DestroyWindow(dialog);
  }
  // SendMessageA returns only after the click is handled, so a test queues its dialogs.Then
  // handler first and can check the result straight afterwards.
  void Click() { SendMessageA(swatchWindow, WM_LBUTTONUP, 0, MAKELPARAM(3, 3)); }

  HWND dialog = nullptr;
  HWND swatchWindow = nullptr;
  IColorSwatch* swatch = nullptr;
};
}  // namespace

TEST_F(ColorSwatchTest, BindingShowsTheColorAndIsRecorded) {
  EXPECT_EQ(swatch->GetColor(), RGB(1, 2, 3));
  EXPECT_EQ(swatch->GetHwnd(), swatchWindow);
  EXPECT_TRUE(changesSeen.empty()) << "binding is not a change";
  // A COLORREF keeps red in its low byte, so RGB(1, 2, 3) is recorded as 0x030201.
  EXPECT_THAT(Calls({"GetIColorSwatch"}),
              ElementsAre("GetIColorSwatch(id=" + std::to_string(IDC_TEST_SWATCH) +
                          " colour=0x030201 name=Probe Colour)"));
}

TEST_F(ColorSwatchTest, SetColorNotifiesTheParentOnlyWhenAsked) {
  swatch->SetColor(RGB(200, 100, 50), FALSE);
  EXPECT_EQ(swatch->GetColor(), RGB(200, 100, 50));
  EXPECT_TRUE(changesSeen.empty());
  swatch->SetColor(RGB(9, 8, 7), TRUE);
  ASSERT_EQ(changesSeen.size(), 1u);
  EXPECT_EQ(changesSeen[0].id, IDC_TEST_SWATCH);
  EXPECT_EQ(changesSeen[0].color, RGB(9, 8, 7));
}

TEST_F(ColorSwatchTest, OnlyASwatchWindowCanBeBound) {
  EXPECT_EQ(GetIColorSwatch(GetDlgItem(dialog, IDC_TEST_EDIT), 0, "x"), nullptr);
  EXPECT_EQ(GetIColorSwatch(nullptr, 0, "x"), nullptr);
  ReleaseIColorSwatch(nullptr);
}

TEST_F(ColorSwatchTest, AHandleOutlivingItsWindowAnswersZero) {
  DestroyWindow(dialog);
  // Cleared so that TearDown does not destroy the window again.
  dialog = nullptr;
  EXPECT_EQ(swatch->GetColor(), 0u);
  swatch->SetColor(RGB(1, 1, 1), TRUE);
  EXPECT_TRUE(changesSeen.empty());
}

TEST_F(ColorSwatchTest, AClickOpensThePickerTitledWithTheNameAndReportsThePick) {
  std::string title;
  // The handler runs inside Click(), so the local it captures by reference is still alive.
  dialogs.Then([&title](HWND picker) {
    title = WindowText(picker);
    SetDlgItemTextA(picker, COLOR_RED, "10");
    SetDlgItemTextA(picker, COLOR_GREEN, "20");
    SetDlgItemTextA(picker, COLOR_BLUE, "30");
    PressDialogButton(picker, IDOK);
  });
  Click();
  EXPECT_EQ(dialogs.PendingCount(), 0) << "the click opened no picker";
  EXPECT_EQ(title, "Probe Colour");
  EXPECT_EQ(swatch->GetColor(), RGB(10, 20, 30));
  ASSERT_EQ(changesSeen.size(), 1u);
  EXPECT_EQ(changesSeen[0].id, IDC_TEST_SWATCH);
  EXPECT_EQ(changesSeen[0].color, RGB(10, 20, 30));
}

TEST_F(ColorSwatchTest, APickerStartsAtTheSwatchColorAndCancelKeepsIt) {
  std::string red;
  dialogs.Then([&red](HWND picker) {
    char text[16] = "";
    GetDlgItemTextA(picker, COLOR_RED, text, sizeof(text));
    red = text;
    SetDlgItemTextA(picker, COLOR_RED, "99");
    PressDialogButton(picker, IDCANCEL);
  });
  Click();
  // The field held the red part of RGB(1, 2, 3) when the picker opened; the 99 typed over it must
  // be dropped by Cancel.
  EXPECT_EQ(red, "1");
  EXPECT_EQ(swatch->GetColor(), RGB(1, 2, 3));
  EXPECT_TRUE(changesSeen.empty());
}

TEST_F(ColorSwatchTest, PickingTheColorShownIsNoChange) {
  dialogs.Then([](HWND picker) { PressDialogButton(picker, IDOK); });
  Click();
  EXPECT_EQ(dialogs.PendingCount(), 0) << "the click opened no picker";
  EXPECT_EQ(swatch->GetColor(), RGB(1, 2, 3));
  EXPECT_TRUE(changesSeen.empty());
}
