// What every page and dialog of the libraries answers the dialog manager for each message: TRUE
// where the message was handled as the host expects, FALSE where the system's default handling
// must follow. The dialog procedures are called as the dialog manager calls them.
#include <gtest/gtest.h>

#include <functional>

#include "host_test.h"
#include "hostsdk/custom_controls.h"
#include "hostsdk/image_filter.h"
#include "videopost/video_post.h"

namespace {
struct MessageResult {
  const char* message;
  UINT id;
  WPARAM wParam;
  INT_PTR result;
};

const WPARAM kUnknownCommand = MAKEWPARAM(9999, BN_CLICKED);
const WPARAM kLeftButton = MK_LBUTTON;

// Calls the dialog's own procedure with each row's message, in order; WM_INITDIALOG comes with
// `creationParam`, as the dialog manager sends it.
void ExpectResults(HWND dialog, LPARAM creationParam, const std::vector<MessageResult>& rows) {
  DLGPROC proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
  ASSERT_NE(proc, nullptr);
  for (const MessageResult& row : rows) {
    LPARAM lParam = row.id == WM_INITDIALOG ? creationParam : 0;
    EXPECT_EQ(proc(dialog, row.id, row.wParam, lParam), row.result) << row.message;
  }
}
}  // namespace

class DialogResultTest : public HostTest {
 protected:
  void SetUp() override { LoadBuildPlugins(); }
};

TEST_F(DialogResultTest, UtilityPages) {
  // WM_DESTROY stands last: it is what the page sees when it goes.
  const std::vector<MessageResult> corvane = {
      {"WM_INITDIALOG", WM_INITDIALOG, 0, FALSE},
      {"WM_COMMAND", WM_COMMAND, kUnknownCommand, TRUE},
      {"WM_MOUSEMOVE", WM_MOUSEMOVE, kLeftButton, TRUE},
      {"WM_LBUTTONDOWN", WM_LBUTTONDOWN, kLeftButton, TRUE},
      {"WM_LBUTTONUP", WM_LBUTTONUP, 0, TRUE},
      {"CC_SPINNER_CHANGE", CC_SPINNER_CHANGE, 0, TRUE},
      {"WM_TIMER", WM_TIMER, 1, FALSE},
      {"WM_RBUTTONDOWN", WM_RBUTTONDOWN, 0, FALSE},
      {"WM_DESTROY", WM_DESTROY, 0, TRUE},
  };
  const std::vector<MessageResult> dravick = {
      {"WM_INITDIALOG", WM_INITDIALOG, 0, TRUE},
      {"WM_COMMAND", WM_COMMAND, kUnknownCommand, TRUE},
      {"WM_MOUSEMOVE", WM_MOUSEMOVE, kLeftButton, TRUE},
      {"WM_LBUTTONDOWN", WM_LBUTTONDOWN, kLeftButton, TRUE},
      {"WM_LBUTTONUP", WM_LBUTTONUP, 0, TRUE},
      {"CC_SPINNER_CHANGE", CC_SPINNER_CHANGE, 0, FALSE},
      {"WM_TIMER", WM_TIMER, 1, FALSE},
      {"WM_DESTROY", WM_DESTROY, 0, TRUE},
  };
  std::vector<MessageResult> brisvel = dravick;
  const struct {
    const char* stem;
    const std::vector<MessageResult>& rows;
  } pages[] = {{"corvane", corvane}, {"dravick", dravick}, {"brisvel", brisvel}};
  for (const auto& page : pages) {
    SCOPED_TRACE(page.stem);
    ASSERT_NE(host.OpenUtility(page.stem), nullptr);
    ExpectResults(host.UtilityPage(), host.windows.Pages().back().param, page.rows);
    host.CloseUtility();
  }
}

TEST_F(DialogResultTest, FilterDialogs) {
  VideoPost run(host.recorder, host.ip, host.plugins);
  ASSERT_TRUE(run.CreateFilter("quillan"));
  ImageFilter* filter = run.Filter();
  dialogs.Then([filter](HWND about) {
    ExpectResults(about, reinterpret_cast<LPARAM>(filter),
                  {{"WM_INITDIALOG", WM_INITDIALOG, 0, TRUE},
                   {"WM_COMMAND", WM_COMMAND, kUnknownCommand, TRUE},
                   {"WM_TIMER", WM_TIMER, 1, FALSE},
                   {"WM_DESTROY", WM_DESTROY, 0, FALSE}});
    EndDialog(about, 1);
  });
  run.Filter()->ShowAbout(host.windows.Main());

  dialogs.Then([filter](HWND setup) {
    // Once WM_DESTROY has let the filter go, the procedure answers as before WM_INITDIALOG.
    ExpectResults(setup, reinterpret_cast<LPARAM>(filter),
                  {{"WM_INITDIALOG", WM_INITDIALOG, 0, TRUE},
                   {"WM_COMMAND", WM_COMMAND, kUnknownCommand, TRUE},
                   {"WM_TIMER", WM_TIMER, 1, FALSE},
                   {"WM_DESTROY", WM_DESTROY, 0, FALSE},
                   {"WM_COMMAND before WM_INITDIALOG", WM_COMMAND, kUnknownCommand, FALSE}});
    EndDialog(setup, 0);
  });
  EXPECT_EQ(run.Filter()->ShowControl(host.windows.Main()), 0);
}

TEST_F(DialogResultTest, HelperRollup) {
  const LoadedPlugin* fennock = host.plugins.Find("fennock");
  ASSERT_NE(fennock, nullptr);
  Object* helper = static_cast<Object*>(fennock->classDesc->Create(FALSE));
  ASSERT_NE(helper, nullptr);
  helper->BeginEditParams(&host.ip, 0, nullptr);
  ASSERT_FALSE(host.windows.Pages().empty());
  HWND rollup = host.windows.Pages().back().window;
  ExpectResults(rollup, reinterpret_cast<LPARAM>(helper),
                {{"WM_INITDIALOG", WM_INITDIALOG, 0, FALSE},
                 {"WM_COMMAND", WM_COMMAND, kUnknownCommand, TRUE},
                 {"CC_SPINNER_CHANGE", CC_SPINNER_CHANGE, 0, TRUE},
                 {"CC_COLOR_CHANGE", CC_COLOR_CHANGE, 0, TRUE},
                 {"WM_LBUTTONDOWN", WM_LBUTTONDOWN, kLeftButton, FALSE},
                 {"WM_TIMER", WM_TIMER, 1, FALSE},
                 {"WM_DESTROY", WM_DESTROY, 0, FALSE}});
  // Detached, the rollup answers every message as not handled.
  helper->EndEditParams(&host.ip, 0, nullptr);
  ExpectResults(rollup, 0,
                {{"WM_COMMAND when detached", WM_COMMAND, kUnknownCommand, FALSE},
                 {"CC_SPINNER_CHANGE when detached", CC_SPINNER_CHANGE, 0, FALSE},
                 {"CC_COLOR_CHANGE when detached", CC_COLOR_CHANGE, 0, FALSE}});
  helper->BeginEditParams(&host.ip, 0, nullptr);
  helper->EndEditParams(&host.ip, END_EDIT_REMOVEUI, nullptr);
  helper->DeleteThis();
}
