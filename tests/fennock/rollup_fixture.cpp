/*
 * Opens, reads and drives a helper's rollup through the host's command panel and real window
 * messages. The readers look the page up by its title at each call, so no page handle is kept that
 * could go stale once the page is removed. Open notes the helper in `editing`, from which TearDown
 * takes down a rollup that a test left up.
 */
#include "rollup_fixture.h"

#include <windows.h>

#include <colordlg.h>

#include "fennock/resource.h"
#include "hostsdk/custom_controls.h"

const char* const kNotifyChange =
    "NotifyDependents(target=DummyHelper interval=-2147483648..2147483647 part=0x3 message=0x50 "
    "filter=0xfffffff0 propagate=1 to=null)";
const char* const kRedrawViews = "RedrawViews(t=0 flags=8 change=null)";

float EdgeOfDrag(float distance) {
  // Volatile makes each step a stored 32-bit float, with no wider intermediate result.
  volatile float factor = 1.41f;
  volatile float product = factor * distance;
  return product;
}

void DummyRollupTest::TearDown() {
  // Close leaves `editing` set, so the page itself has to tell whether anything is still up.
  if (editing && Rollup()) editing->EndEditParams(&host.ip, END_EDIT_REMOVEUI, nullptr);
  editing = nullptr;
}

HWND DummyRollupTest::Open(Object* helper) {
  helper->BeginEditParams(&host.ip, 0, nullptr);
  editing = helper;
  return Rollup();
}

void DummyRollupTest::Close(Object* helper, ULONG flags) {
  helper->EndEditParams(&host.ip, flags, nullptr);
}

HWND DummyRollupTest::Rollup() const {
  for (const RollupPage& page : host.windows.Pages())
    if (page.title == "Dummy Helper") return page.window;
  return nullptr;
}

bool DummyRollupTest::Checked(int checkBoxId) const {
  return IsDlgButtonChecked(Rollup(), checkBoxId) == BST_CHECKED;
}

float DummyRollupTest::SpinnerValue(int spinnerId) const {
  ISpinnerControl* spinner = GetISpinner(GetDlgItem(Rollup(), spinnerId));
  if (!spinner) return -1.0f;
  float value = spinner->GetFVal();
  ReleaseISpinner(spinner);
  return value;
}

int DummyRollupTest::ShapeShown() const {
  return (int)SendDlgItemMessageA(Rollup(), IDC_OBJECT_TYPE, CB_GETCURSEL, 0, 0);
}

std::string DummyRollupTest::PickColor(int red, int green, int blue) {
  std::string title;
  // Queued before the click, because the picker is modal and the click returns only after it has
  // closed.
  dialogs.Then([this, &title, red, green, blue](HWND picker) {
    pickerOwner = GetWindow(picker, GW_OWNER);
    char text[128] = "";
    GetWindowTextA(picker, text, sizeof(text));
    title = text;
    SetDlgItemInt(picker, COLOR_RED, red, FALSE);
    SetDlgItemInt(picker, COLOR_GREEN, green, FALSE);
    SetDlgItemInt(picker, COLOR_BLUE, blue, FALSE);
    PressDialogButton(picker, IDOK);
  });
  HWND swatch = GetDlgItem(Rollup(), IDC_OBJECT_COLOR);
  SendMessageA(swatch, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  SendMessageA(swatch, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  return title;
}
