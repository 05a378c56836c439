// The host application interface handed to plug-ins, implemented by the host.
#pragma once

#include "inode.h"
#include "object.h"
#include "types.h"

// Flags of RedrawViews.
const DWORD REDRAW_BEGIN = 1;
const DWORD REDRAW_INTERACTIVE = 2;
const DWORD REDRAW_END = 4;
const DWORD REDRAW_NORMAL = 8;

class Interface {
 public:
  virtual ~Interface() {}

  // Command panel. AddRollupPage creates the dialog template of `instance` as a page of the
  // panel; the dialog's WM_INITDIALOG receives `param`. Returns the page window, or null.
  virtual HWND AddRollupPage(HINSTANCE instance, const char* dialogTemplate, DLGPROC dialogProc,
                             const char* title, LPARAM param = 0, DWORD flags = 0) = 0;
  virtual void DeleteRollupPage(HWND page) = 0;
  // Lets the user drag the command panel by a page's background.
  virtual void RollupMouseMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) = 0;
  // Windows that should receive the host's keyboard accelerators.
  virtual void RegisterDlgWnd(HWND window) = 0;
  virtual int UnRegisterDlgWnd(HWND window) = 0;

  // Selection.
  virtual int GetSelNodeCount() = 0;
  virtual INode* GetSelNode(int i) = 0;  // null outside 0..GetSelNodeCount()-1

  // Progress. ProgressStart runs worker(arg) once, to its end, on the calling thread before it
  // returns; the worker reports with ProgressUpdate and polls GetCancel.
  virtual BOOL ProgressStart(const char* title, BOOL showBar, LPTHREAD_START_ROUTINE worker,
                             LPVOID arg) = 0;
  virtual void ProgressUpdate(int percent, BOOL showPercent = TRUE,
                              const char* title = nullptr) = 0;
  virtual void ProgressEnd() = 0;
  virtual BOOL GetCancel() = 0;
  virtual void SetCancel(BOOL cancel) = 0;

  // The host's main window.
  virtual HWND GetMAXHWnd() = 0;

  // Scene.
  virtual TimeValue GetTime() = 0;
  // Makes a new node referencing obj; the scene owns both from now on.
  virtual INode* CreateObjectNode(Object* obj) = 0;
  virtual void ForceCompleteRedraw(BOOL doDisabled = TRUE) = 0;
  virtual int RedrawViews(TimeValue t, DWORD viewportFlags = REDRAW_NORMAL,
                          ReferenceTarget* change = nullptr) = 0;

  // Animate mode. SuspendAnimate saves the state and ResumeAnimate restores it; calls nest.
  virtual void SuspendAnimate() = 0;
  virtual void ResumeAnimate() = 0;
  virtual void AnimateOn() = 0;
  virtual void AnimateOff() = 0;
  virtual BOOL IsAnimateOn() = 0;
};

// The interface handed to objects while they are edited in the command panel.
class IObjParam : public Interface {};

// The Utilities panel, as a utility sees it.
class IUtil {
 public:
  virtual ~IUtil() {}
  virtual void CloseUtility() = 0;
};
