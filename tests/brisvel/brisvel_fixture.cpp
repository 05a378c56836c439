/*
 * Opens the brisvel page for each test and puts windows at known rectangles, reading each one back
 * so that a failed move is reported there and not in a later comparison.
 */
#include "brisvel_fixture.h"

#include "drive/ui_input.h"

constexpr Box BrisvelTest::kListenerParking;
constexpr Box BrisvelTest::kEditorParking;

Box WindowBox(HWND window) {
  RECT rect;
  if (!window || !GetWindowRect(window, &rect)) return Box{{-1, -1, -1, -1}};
  return Box{{rect.left, rect.top, rect.right, rect.bottom}};
}

RECT ToRect(const Box& box) { return RECT{box[0], box[1], box[2], box[3]}; }

void BrisvelTest::SetUp() {
  LoadBuildPlugins();
  page = OpenPage("brisvel");
  ASSERT_NE(page, nullptr);
}

void BrisvelTest::Press(int buttonId) {
  ASSERT_NE(GetDlgItem(page, buttonId), nullptr) << "no button " << buttonId;
  ClickControl(page, buttonId);
}

void BrisvelTest::PlacePanel(const Box& panel) {
  ASSERT_TRUE(host.windows.PlaceViewPanel(ToRect(panel)));
  ASSERT_EQ(WindowBox(host.windows.ViewPanel()), panel);
}

void BrisvelTest::Park(HWND window, const Box& box) {
  // MoveWindow takes a width and a height, so {150, 120, 470, 360} is passed as 320 by 240.
  MoveWindow(window, box[0], box[1], box[2] - box[0], box[3] - box[1], TRUE);
  ASSERT_EQ(WindowBox(window), box);
}
