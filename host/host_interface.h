// The host's Interface as plug-ins see it: command panel, selection, progress, scene, redraws
// and animate mode. Every call whose arguments or order matter is recorded.
#pragma once

#include <functional>
#include <vector>

#include "hostsdk/interface.h"
#include "record/recorder.h"
#include "scene/scene.h"
#include "viewport/viewport_panel.h"
#include "windows/host_windows.h"

// What shows the bar of ProgressStart on screen and takes the user's request to cancel (the
// application's status bar). Without one the bar is only recorded.
class ProgressDisplay {
 public:
  virtual ~ProgressDisplay() {}
  virtual void ShowProgress(const char* title) = 0;
  // Shows `percent`; true when the user asked to cancel since the bar was shown or last updated.
  virtual bool UpdateProgress(int percent) = 0;
  virtual void HideProgress() = 0;
};

class HostInterface : public IObjParam {
 public:
  HostInterface(HostCallRecorder& recorder, Scene& scene, HostWindows& windows,
                ViewportPanel& viewports);

  HWND AddRollupPage(HINSTANCE instance, const char* dialogTemplate, DLGPROC dialogProc,
                     const char* title, LPARAM param, DWORD flags) override;
  void DeleteRollupPage(HWND page) override;
  void RollupMouseMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
  void RegisterDlgWnd(HWND window) override;
  // 0, and a recorded HostError, for a window that is not registered.
  int UnRegisterDlgWnd(HWND window) override;

  int GetSelNodeCount() override;
  INode* GetSelNode(int i) override;

  BOOL ProgressStart(const char* title, BOOL showBar, LPTHREAD_START_ROUTINE worker,
                     LPVOID arg) override;
  void ProgressUpdate(int percent, BOOL showPercent, const char* title) override;
  void ProgressEnd() override;
  BOOL GetCancel() override { return cancelRequested; }
  void SetCancel(BOOL cancel) override;

  HWND GetMAXHWnd() override { return windows.Main(); }

  TimeValue GetTime() override { return scene.time; }
  // The node is named after the object's InitNodeName and numbered per base name ("Dummy01").
  INode* CreateObjectNode(Object* obj) override;
  void ForceCompleteRedraw(BOOL doDisabled) override;
  int RedrawViews(TimeValue t, DWORD viewportFlags, ReferenceTarget* change) override;

  void SuspendAnimate() override;
  void ResumeAnimate() override;
  void AnimateOn() override;
  void AnimateOff() override;
  BOOL IsAnimateOn() override { return animateOn; }

  // For tests and the command line: the user presses the progress bar's cancel button right
  // after the k-th ProgressUpdate of the next runs (k from 1); 0 disarms.
  void ArmCancelAfterUpdate(int k) { cancelAfterUpdate = k; }
  // For benchmarks of a plug-in's own work: the viewports are not drawn again on a redraw
  // request (the request is still recorded). Drawing a million faces in four views costs seconds.
  void SetViewportRedraw(bool on) { viewportRedraw = on; }
  // For tests: the k-th CreateObjectNode from now (k from 1) makes no node and returns null,
  // leaving the object with its caller; 0 disarms.
  void FailNodeCreationAt(int k) { nodeCreationsUntilFailure = k; }
  // For tests: `action` runs right after every ProgressUpdate, with the update's number in the
  // run (from 1), so that a test can change the scene while a batch runs.
  void OnProgressUpdate(std::function<void(int update)> action) { afterUpdate = action; }
  bool InProgress() const { return progressRunning; }
  // The display of the progress bar from now on; null: none.
  void SetProgressDisplay(ProgressDisplay* display) { progressDisplay = display; }
  const std::vector<HWND>& RegisteredDialogWindows() const { return registeredWindows; }

 private:
  HostCallRecorder& recorder;
  Scene& scene;
  HostWindows& windows;
  ViewportPanel& viewports;
  bool progressRunning = false;
  BOOL cancelRequested = FALSE;
  int cancelAfterUpdate = 0;
  int updatesThisRun = 0;
  bool animateOn = false;
  std::vector<bool> suspendedAnimateStates;
  std::vector<HWND> registeredWindows;
  int nodeCreationsUntilFailure = 0;
  bool viewportRedraw = true;
  std::function<void(int)> afterUpdate;
  ProgressDisplay* progressDisplay = nullptr;
};
