// Plays the user at the modal dialogs and message boxes that the host's thread shows.
//
// While a driver exists, every dialog window ("#32770") that becomes active on this thread is
// handed to the next queued action; with nothing queued, a message box is answered No (or OK
// where it has no No) and any other dialog is cancelled, so that nothing ever waits for a user.
// Message boxes are recorded as "MessageBox(text=... caption=... buttons=... icon=... owner=...)".
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <set>

#include "record/recorder.h"

class DialogDriver {
 public:
  typedef std::function<void(HWND dialog)> Action;

  DialogDriver(HostCallRecorder& recorder, HWND mainWindow);
  ~DialogDriver();
  DialogDriver(const DialogDriver&) = delete;
  DialogDriver& operator=(const DialogDriver&) = delete;

  // Presses button `buttonId` (IDYES, IDNO, IDOK, ...) of the next dialog or message box.
  void Press(int buttonId);
  // Refuses to create the next dialog window, so that the call showing it fails.
  void FailNext();
  // Runs `action` on the next dialog once it is active (read it, change its controls, end it).
  void Then(Action action);

  // Dialogs handed to an action or answered so far, and queued actions left.
  int HandledCount() const { return handledCount; }
  int PendingCount() const { return (int)actions.size(); }

 private:
  struct Step {
    bool failCreation;
    Action action;
  };
  static LRESULT CALLBACK CbtProc(int code, WPARAM wParam, LPARAM lParam);
  bool OnCreate(HWND window);
  void OnActivate(HWND window);
  void RecordIfMessageBox(HWND dialog);

  HostCallRecorder& recorder;
  HWND mainWindow;
  HHOOK hook = nullptr;
  std::deque<Step> actions;
  std::set<HWND> handled;
  int handledCount = 0;
};

// Presses a button of a dialog as a user would (a click reaches the dialog as WM_COMMAND).
void PressDialogButton(HWND dialog, int buttonId);
