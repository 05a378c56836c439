/*
 * Answers plug-ins' calls on the host: records those that act on it and passes the work to the
 * windows, the scene or the viewports. What it keeps itself is the list of registered dialog
 * windows, the progress run with its cancel flag, and the animate flag with a stack of saved
 * states. A progress run lasts from ProgressStart, which calls the worker, to ProgressEnd;
 * ProgressUpdate is where a cancel request can come in.
 */
#include "host_interface.h"

#include <algorithm>
#include <cstdio>

namespace {
const char* TextOrNull(const char* text) { return text ? text : "null"; }

// "#101" for a numbered template, the name otherwise.
std::string TemplateName(const char* dialogTemplate) {
  // A numbered template is a small integer held in the pointer itself, so it is caught before the
  // pointer is read as text. Null counts as one and gives "#0".
  if (IS_INTRESOURCE(dialogTemplate)) return "#" + std::to_string((int)(ULONG_PTR)dialogTemplate);
  return dialogTemplate;
}
}  // namespace

HostInterface::HostInterface(HostCallRecorder& hostRecorder, Scene& hostScene,
                             HostWindows& hostWindows, ViewportPanel& hostViewports)
    : recorder(hostRecorder), scene(hostScene), windows(hostWindows), viewports(hostViewports) {}

HWND HostInterface::AddRollupPage(HINSTANCE instance, const char* dialogTemplate,
                                  DLGPROC dialogProc, const char* title, LPARAM param,
                                  DWORD flags) {
  // Recorded first, so calls recorded while the page is made come after this entry. The flags go
  // no further than the record.
  recorder.Record("AddRollupPage", "template=%s title=%s flags=%lu",
                  TemplateName(dialogTemplate).c_str(), TextOrNull(title), flags);
  return windows.AddRollupPage(instance, dialogTemplate, dialogProc, title, param);
}

void HostInterface::DeleteRollupPage(HWND page) {
  // Deleted first, because the entry tells whether the page was known.
  bool known = windows.DeleteRollupPage(page);
  recorder.Record("DeleteRollupPage", "page=%s", known ? "page" : "unknown");
}

void HostInterface::RollupMouseMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  recorder.Record("RollupMouseMessage", "message=0x%x wParam=0x%x lParam=0x%lx", message,
                  (unsigned)wParam, (long)lParam);
}

void HostInterface::RegisterDlgWnd(HWND window) {
  recorder.Record("RegisterDlgWnd", "%s", window ? "window" : "null");
  // Duplicates are kept: a window registered twice takes two UnRegisterDlgWnd calls, each erasing
  // one entry.
  registeredWindows.push_back(window);
}

int HostInterface::UnRegisterDlgWnd(HWND window) {
  recorder.Record("UnRegisterDlgWnd", "%s", window ? "window" : "null");
  auto found = std::find(registeredWindows.begin(), registeredWindows.end(), window);
  if (found == registeredWindows.end()) {
    recorder.Record("HostError", "UnRegisterDlgWnd of a window that is not registered");
    return 0;
  }
  registeredWindows.erase(found);
  return 1;
}

int HostInterface::GetSelNodeCount() { return (int)scene.Selection().size(); }

INode* HostInterface::GetSelNode(int i) {
  if (i < 0 || i >= GetSelNodeCount()) return nullptr;
  return scene.Selection()[i];
}

BOOL HostInterface::ProgressStart(const char* title, BOOL showBar, LPTHREAD_START_ROUTINE worker,
                                  LPVOID arg) {
  recorder.Record("ProgressStart", "title=%s showBar=%d", TextOrNull(title), showBar);
  if (!worker) return FALSE;
  progressRunning = true;
  // A cancel left from an earlier run must not stop this one.
  cancelRequested = FALSE;
  updatesThisRun = 0;
  if (progressDisplay && showBar) progressDisplay->ShowProgress(title);
  // Runs on the calling thread, so ProgressStart returns only after the worker has.
  // progressRunning stays set until ProgressEnd.
  worker(arg);
  return TRUE;
}

void HostInterface::ProgressUpdate(int percent, BOOL showPercent, const char* title) {
  recorder.Record("ProgressUpdate", "percent=%d showPercent=%d title=%s", percent, showPercent,
                  TextOrNull(title));
  updatesThisRun++;
  // Armed with 3, the third update sets the flag and the fourth does not set it again. This comes
  // before afterUpdate, whose action thus already sees the cancel.
  if (cancelAfterUpdate > 0 && updatesThisRun == cancelAfterUpdate) cancelRequested = TRUE;
  if (afterUpdate) afterUpdate(updatesThisRun);
  if (progressDisplay && progressRunning && progressDisplay->UpdateProgress(percent))
    cancelRequested = TRUE;
}

void HostInterface::ProgressEnd() {
  recorder.Record("ProgressEnd");
  if (progressDisplay) progressDisplay->HideProgress();
  progressRunning = false;
  // The request is gone after this, so GetCancel must be asked before the run is ended.
  cancelRequested = FALSE;
}

void HostInterface::SetCancel(BOOL cancel) {
  recorder.Record("SetCancel", "%d", cancel);
  cancelRequested = cancel;
}

INode* HostInterface::CreateObjectNode(Object* obj) {
  // The class name is only for the record: a split makes thousands of nodes in one go.
  if (recorder.IsRecording()) {
    CStr className;
    if (obj) obj->GetClassName(className);
    recorder.Record("CreateObjectNode", "object=%s", obj ? className.data() : "null");
  }
  if (!obj) return nullptr;
  CStr baseName;
  obj->InitNodeName(baseName);
  // Armed with 3, two calls count down to 2 and 1 and go on to AddNode; the third reaches 0 and
  // returns null, which also disarms it. Calls with a null object are not counted.
  if (nodeCreationsUntilFailure > 0 && --nodeCreationsUntilFailure == 0) return nullptr;
  return scene.AddNode(obj, scene.NewNodeName(baseName.data()));
}

void HostInterface::ForceCompleteRedraw(BOOL doDisabled) {
  recorder.Record("ForceCompleteRedraw", "doDisabled=%d", doDisabled);
  if (viewportRedraw) viewports.RedrawAll(scene.time);
}

int HostInterface::RedrawViews(TimeValue t, DWORD viewportFlags, ReferenceTarget* change) {
  recorder.Record("RedrawViews", "t=%d flags=%lu change=%s", t, viewportFlags,
                  change ? "object" : "null");
  if (viewportRedraw) viewports.RedrawAll(t);
  return 1;
}

void HostInterface::SuspendAnimate() {
  recorder.Record("SuspendAnimate", "animate=%d", animateOn ? 1 : 0);
  // A stack lets suspends nest: with animate on, suspend, AnimateOff and resume bring back the
  // saved true.
  suspendedAnimateStates.push_back(animateOn);
}

void HostInterface::ResumeAnimate() {
  if (suspendedAnimateStates.empty()) {
    recorder.Record("ResumeAnimate", "unbalanced");
    return;
  }
  animateOn = suspendedAnimateStates.back();
  suspendedAnimateStates.pop_back();
  recorder.Record("ResumeAnimate", "animate=%d", animateOn ? 1 : 0);
}

void HostInterface::AnimateOn() {
  recorder.Record("AnimateOn");
  animateOn = true;
}

void HostInterface::AnimateOff() {
  recorder.Record("AnimateOff");
  animateOn = false;
}
