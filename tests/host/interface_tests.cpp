// The host's Interface: rollup pages, progress with cancel requests, animate mode.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host_test.h"
#include "host_test_resources.h"

using ::testing::ElementsAre;

namespace {
// Overwritten each time a page gets WM_INITDIALOG, so a test must read it before it adds the next
// page.
LPARAM paramSeen = 0;

// TRUE for WM_INITDIALOG lets Windows set the default focus; FALSE leaves every other message to
// the dialog manager.
INT_PTR CALLBACK TestPageProc(HWND, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    paramSeen = lParam;
    return TRUE;
  }
  return FALSE;
}

// Handed to the worker as its argument. `ip` must be set before the start, as the worker uses it
// unchecked; the vector gains one 0 or 1 per update.
struct WorkerLog {
  Interface* ip = nullptr;
  bool inProgressWhileRunning = false;
  std::vector<int> cancelSeenAfterUpdate;
};

// Reports 0, 20, 40, 60 and 80 percent, and notes the cancel flag after each. It runs on when
// cancelled, so a full run always adds five entries.
DWORD WINAPI ReportingWorker(LPVOID arg) {
  WorkerLog& log = *static_cast<WorkerLog*>(arg);
  for (int percent = 0; percent < 5; percent++) {
    log.ip->ProgressUpdate(percent * 20, TRUE, nullptr);
    log.cancelSeenAfterUpdate.push_back(log.ip->GetCancel() ? 1 : 0);
  }
  return 0;
}
}  // namespace

class InterfaceTest : public HostTest {};

// Adds two pages and deletes the first, checking the real windows as well as the recorded calls.
// The log shows the deleted page as the word "page", since a window handle differs from run to
// run.
TEST_F(InterfaceTest, RollupPagesAreVisibleChildDialogsOfTheCommandPanel) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  HWND first = host.ip.AddRollupPage(instance, MAKEINTRESOURCEA(IDD_TEST_PAGE), TestPageProc,
                                     "First", 1234, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(paramSeen, 1234) << "WM_INITDIALOG carries the parameter";
  EXPECT_EQ(GetParent(first), host.windows.CommandPanel());
  EXPECT_TRUE(IsWindowVisible(first));
  HWND second = host.ip.AddRollupPage(instance, MAKEINTRESOURCEA(IDD_TEST_PAGE), TestPageProc,
                                      "Second", 0, 0);
  RECT firstBounds, secondBounds;
  GetWindowRect(first, &firstBounds);
  GetWindowRect(second, &secondBounds);
  EXPECT_GE(secondBounds.top, firstBounds.bottom) << "pages stack downwards";
  host.ip.DeleteRollupPage(first);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(host.windows.Pages().size(), 1u);
  EXPECT_THAT(Calls({"AddRollupPage", "DeleteRollupPage"}),
              ElementsAre("AddRollupPage(template=#200 title=First flags=0)",
                          "AddRollupPage(template=#200 title=Second flags=0)",
                          "DeleteRollupPage(page=page)"));
}

// No template 999 is expected in the test program, so the dialog cannot be created; the failed
// page must not be left in the page list either.
TEST_F(InterfaceTest, ARollupThatCannotBeCreatedGivesNull) {
  EXPECT_EQ(host.ip.AddRollupPage(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(999), TestPageProc,
                                  "Missing", 0, 0),
            nullptr);
  EXPECT_TRUE(host.windows.Pages().empty());
}

// Windows are listed in the order they were registered. Unregistering returns 1 when the window
// was there; otherwise it returns 0 and records a HostError, which a second removal of the same
// window also earns.
TEST_F(InterfaceTest, DialogWindowsAreKeptUntilUnregisteredAndAStrangerIsAnError) {
  HWND first = host.windows.Main(), second = host.windows.CommandPanel();
  host.ip.RegisterDlgWnd(first);
  host.ip.RegisterDlgWnd(second);
  EXPECT_THAT(host.ip.RegisteredDialogWindows(), ElementsAre(first, second));
  EXPECT_EQ(host.ip.UnRegisterDlgWnd(first), 1);
  EXPECT_THAT(host.ip.RegisteredDialogWindows(), ElementsAre(second));
  EXPECT_EQ(host.recorder.Count("HostError"), 0);
  EXPECT_EQ(host.ip.UnRegisterDlgWnd(first), 0) << "no longer registered";
  EXPECT_EQ(host.ip.UnRegisterDlgWnd(host.windows.ViewPanel()), 0) << "never registered";
  EXPECT_THAT(Calls({"HostError"}),
              ElementsAre("HostError(UnRegisterDlgWnd of a window that is not registered)",
                          "HostError(UnRegisterDlgWnd of a window that is not registered)"));
  EXPECT_THAT(host.ip.RegisteredDialogWindows(), ElementsAre(second));
}

TEST_F(InterfaceTest, ProgressStartRunsTheWorkerToItsEndBeforeReturning) {
  WorkerLog log;
  log.ip = &host.ip;
  EXPECT_TRUE(host.ip.ProgressStart("Test", TRUE, ReportingWorker, &log));
  // Read straight after the start with no waiting, so all five entries are there only if
  // ProgressStart waited for the worker.
  EXPECT_EQ(log.cancelSeenAfterUpdate.size(), 5u);
  host.ip.ProgressEnd();
  EXPECT_THAT(Calls({"ProgressStart", "ProgressUpdate", "ProgressEnd"}),
              ElementsAre("ProgressStart(title=Test showBar=1)",
                          "ProgressUpdate(percent=0 showPercent=1 title=null)",
                          "ProgressUpdate(percent=20 showPercent=1 title=null)",
                          "ProgressUpdate(percent=40 showPercent=1 title=null)",
                          "ProgressUpdate(percent=60 showPercent=1 title=null)",
                          "ProgressUpdate(percent=80 showPercent=1 title=null)", "ProgressEnd()"));
}

// Armed with 2, the flag is still down after the first update, goes up with the second, and stays
// up through the other three.
TEST_F(InterfaceTest, AnArmedCancelIsRaisedAfterTheKthUpdateAndStaysUntilCleared) {
  WorkerLog log;
  log.ip = &host.ip;
  host.ip.ArmCancelAfterUpdate(2);
  host.ip.ProgressStart("Test", TRUE, ReportingWorker, &log);
  EXPECT_THAT(log.cancelSeenAfterUpdate, ElementsAre(0, 1, 1, 1, 1));
  host.ip.SetCancel(FALSE);
  EXPECT_FALSE(host.ip.GetCancel());
  host.ip.ProgressEnd();
  // The worker appends, so without this the second run would show ten entries.
  log.cancelSeenAfterUpdate.clear();
  // The arming survives both SetCancel and ProgressEnd, and the count of updates starts afresh
  // with the run.
  host.ip.ProgressStart("Again", TRUE, ReportingWorker, &log);
  EXPECT_THAT(log.cancelSeenAfterUpdate, ElementsAre(0, 1, 1, 1, 1)) << "the arming holds per run";
}

// Animate mode is switched off while suspended, so it can be on at the end only if ResumeAnimate
// brings back the state from the time of SuspendAnimate.
TEST_F(InterfaceTest, SuspendAndResumeRestoreTheAnimateState) {
  host.ip.AnimateOn();
  host.ip.SuspendAnimate();
  host.ip.AnimateOff();
  EXPECT_FALSE(host.ip.IsAnimateOn());
  host.ip.ResumeAnimate();
  EXPECT_TRUE(host.ip.IsAnimateOn());
}

TEST_F(InterfaceTest, TheMainWindowHasTheClassAndChildThePluginsLookFor) {
  HWND main = host.ip.GetMAXHWnd();
  EXPECT_EQ(FindWindowA("3DSMAX", nullptr), main);
  // FindWindowExA looks at direct children only, so the view panel has to sit immediately under
  // the main window.
  EXPECT_EQ(FindWindowExA(main, nullptr, "ViewPanel", nullptr), host.windows.ViewPanel());
}

TEST_F(InterfaceTest, ARecorderTurnedOffKeepsNoCallInAnyForm) {
  // Starts from an empty log, so any call found below must come from the three Record lines.
  host.recorder.Clear();
  host.recorder.SetRecording(false);
  host.recorder.Record("Plain");
  host.recorder.Record("Formatted", "%d", 1);
  host.recorder.RecordText("Text", "as it stands");
  EXPECT_TRUE(host.recorder.Calls().empty());
  host.recorder.SetRecording(true);
  host.recorder.RecordText("Text", "as it stands");
  // Exactly one: the same call made while recording was off must not turn up later.
  EXPECT_EQ(host.recorder.Count("Text"), 1);
}
