// The status bar along the bottom of the application's main window: a prompt on the left, and
// the progress bar of ProgressStart on the right while a command runs under it. Escape while the
// bar is shown is the user's request to cancel.
#pragma once

#include <windows.h>

#include <string>

#include "host_interface.h"

class AppStatusBar : public ProgressDisplay {
 public:
  explicit AppStatusBar(HWND mainWindow);
  ~AppStatusBar() override;
  AppStatusBar(const AppStatusBar&) = delete;
  AppStatusBar& operator=(const AppStatusBar&) = delete;

  HWND Window() const { return bar; }
  HWND ProgressBar() const { return progress; }
  // Lays the bar out along the bottom of the main window; its height in pixels.
  int Layout();

  void SetPrompt(const std::string& text);
  std::string Prompt() const;

  // The command runs on the window's own thread and pumps no messages, so the bar repaints itself
  // at once, and the user's keys are read from the queue at every update: an Escape there is the
  // cancel request, other keys pressed meanwhile are dropped.
  void ShowProgress(const char* title) override;
  bool UpdateProgress(int percent) override;
  void HideProgress() override;
  bool ProgressShown() const { return shown; }
  int ProgressValue() const;

 private:
  void PlaceProgressBar();

  HWND bar = nullptr;
  HWND progress = nullptr;
  bool shown = false;
  std::string promptBeforeProgress;
};
