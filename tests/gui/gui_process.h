// plughost gui started as a process of its own, as a user starts it, with its windows found by
// class and title as a user's tools find them. The process always ends: whatever is still
// running when the test lets go of it is killed.
#pragma once

#include <windows.h>

#include <string>

class GuiProcess {
 public:
  // Starts "plughost.exe ARGUMENTS" from the test program's folder, its standard output and
  // error going to the files given.
  GuiProcess(const std::string& arguments, const std::string& outputPath,
             const std::string& errorPath);
  ~GuiProcess();  // kills the process if it still runs
  GuiProcess(const GuiProcess&) = delete;
  GuiProcess& operator=(const GuiProcess&) = delete;

  bool Started() const { return process.hProcess != nullptr; }
  // A top-level window of the process of this class and title, once it is there; null when none
  // came within the time.
  HWND WaitForWindow(const char* windowClass, const std::string& title, DWORD timeoutMs) const;
  // The exit code once the process ended; -1, with the process killed, when it did not end
  // within the time.
  int WaitForExit(DWORD timeoutMs);

 private:
  PROCESS_INFORMATION process = {};
};

// Sends a message to a window of the process and waits until it was handled; false when it was
// not handled within 10 s.
bool SendTo(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// Types `path` into the name box of a system file dialog of the process and presses its OK
// button; true once the dialog has gone, within the time.
bool ChooseInFileDialog(HWND dialog, const std::string& path, DWORD timeoutMs);

// Clicks along a tab strip of the process, left to right, until tab `index` is the one shown (a
// tab's place on the screen cannot be asked of another process); false when none was.
bool ClickTab(HWND tabStrip, int index);
