// The script windows in the application, clicked at as a user clicks: the Listener and the
// Editors float above the main window whatever is clicked there, a new Editor opens over the
// views, and F11 brings the Listener back to the front.
#include <windows.h>

#include <commctrl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "brisvel/resource.h"
#include "drive/ui_input.h"
#include "windows/host_windows.h"

namespace {
RECT ScreenRect(HWND window) {
  RECT rect = {0, 0, 0, 0};
  GetWindowRect(window, &rect);
  return rect;
}

// Whether `window` lies above `below` in the system's order of top-level windows.
bool Above(HWND window, HWND below) {
  for (HWND next = GetWindow(window, GW_HWNDNEXT); next; next = GetWindow(next, GW_HWNDNEXT))
    if (next == below) return true;
  return false;
}

// What the screen shows at the middle of a window: a script window's text box is white, the
// viewports under it are not.
COLORREF ScreenColorAtMiddle(HWND window) {
  RECT rect = ScreenRect(window);
  HDC screen = GetDC(nullptr);
  COLORREF color = GetPixel(screen, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  ReleaseDC(nullptr, screen);
  return color;
}

class AppScriptWindowTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    app->Show();
    Menu(kCommandScriptListener);
    Menu(kCommandScriptNewEditor);
    listener = host.scriptWindows.Listener();
    ASSERT_NE(listener, nullptr);
    ASSERT_EQ(host.scriptWindows.Editors().size(), 1u);
    editor = host.scriptWindows.Editors()[0];
  }
  void ClickTabOnScreen(int index) {
    RECT item;
    HWND tabs = app->CommandPanel().TabStrip();
    ASSERT_TRUE(SendMessageA(tabs, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item)));
    ClickOnScreen(tabs, (item.left + item.right) / 2, (item.top + item.bottom) / 2,
                  [this] { app->HandleMessages(); });
  }
  void ClickButtonOnScreen(HWND button) {
    ASSERT_NE(button, nullptr);
    RECT client;
    GetClientRect(button, &client);
    ClickOnScreen(button, client.right / 2, client.bottom / 2, [this] { app->HandleMessages(); });
  }
  void ExpectInFront(const char* after) {
    SCOPED_TRACE(after);
    HWND main = app->MainWindow();
    EXPECT_EQ(GetWindow(listener, GW_OWNER), main);
    EXPECT_EQ(GetWindow(editor, GW_OWNER), main);
    EXPECT_TRUE(Above(listener, main));
    EXPECT_TRUE(Above(editor, main));
    EXPECT_EQ(ScreenColorAtMiddle(listener), RGB(255, 255, 255)) << "the Listener is shown";
    EXPECT_EQ(ScreenColorAtMiddle(editor), RGB(255, 255, 255)) << "the Editor is shown";
  }

  HWND listener = nullptr;
  HWND editor = nullptr;
};
}  // namespace

TEST_F(AppScriptWindowTest, ANewEditorOpensOverTheViews) {
  RECT panel = ScreenRect(host.windows.ViewPanel());
  RECT placed = ScreenRect(editor), common;
  EXPECT_TRUE(IntersectRect(&common, &placed, &panel));
  EXPECT_TRUE(EqualRect(&common, &placed)) << "wholly inside the view panel";
}

TEST_F(AppScriptWindowTest, TheScriptWindowsStayInFrontOfTheMainWindowAtTheirTiles) {
  ClickTabOnScreen(2);
  ASSERT_EQ(app->CommandPanel().Tab(), AppTab::kUtilities);
  ExpectInFront("the Utilities tab");
  ClickButtonOnScreen(app->CommandPanel().Button("Brisvel 1.0"));
  HWND page = host.UtilityPage();
  ASSERT_NE(page, nullptr);
  ExpectInFront("the Brisvel button");

  RECT panel = ScreenRect(host.windows.ViewPanel());
  int halfWidth = (panel.right - panel.left) / 2;
  ClickButtonOnScreen(GetDlgItem(page, IDC_LISTENER_LEFT));
  RECT left = {panel.left, panel.top, panel.left + halfWidth, panel.bottom};
  RECT placed = ScreenRect(listener);
  EXPECT_TRUE(EqualRect(&placed, &left));
  ExpectInFront("the Listener's Left");

  ClickButtonOnScreen(GetDlgItem(page, IDC_EDITOR_RIGHT));
  RECT right = {panel.left + halfWidth, panel.top, panel.left + 2 * halfWidth, panel.bottom};
  placed = ScreenRect(editor);
  EXPECT_TRUE(EqualRect(&placed, &right));
  ExpectInFront("the Editor's Right");
}

// F11 brings the Listener to the front from behind an Editor, and opens it once it was closed.
TEST_F(AppScriptWindowTest, F11BringsTheListenerToTheFrontAndOpensItWhenClosed) {
  RECT place = ScreenRect(listener);
  MoveWindow(editor, place.left, place.top, place.right - place.left, place.bottom - place.top,
             TRUE);
  RaiseWindow(editor);
  ASSERT_TRUE(Above(editor, listener));
  ClickOnScreen(TopViewport(), 5, 5, [this] { app->HandleMessages(); });  // the keyboard's there
  PressKeysOnScreen({VK_F11});
  app->HandleMessages();
  EXPECT_TRUE(Above(listener, editor));
  EXPECT_EQ(host.scriptWindows.Listener(), listener);

  SendMessageA(listener, WM_CLOSE, 0, 0);
  ASSERT_EQ(host.scriptWindows.Listener(), nullptr);
  PressKeysOnScreen({VK_F11});
  app->HandleMessages();
  ASSERT_NE(host.scriptWindows.Listener(), nullptr);
  EXPECT_TRUE(Above(host.scriptWindows.Listener(), app->MainWindow()));
}
