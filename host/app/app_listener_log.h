// The Listener's log: the plug-ins' debug lines (DebugPrint) as they come, and the host's own
// notes, kept while the application runs and shown in the MAXScript Listener's text, added at
// its end while it is open and shown whole when it opens.
#pragma once

#include <string>

#include "record/recorder.h"
#include "windows/script_windows.h"

class AppListenerLog {
 public:
  // Keeps this much of the log's end; an edit control slows down with far more.
  static const size_t kMaxText = 60000;

  // Watches the recorder for DebugPrint from now on.
  AppListenerLog(HostCallRecorder& recorder, ScriptWindows& scriptWindows);
  ~AppListenerLog();  // stops watching
  AppListenerLog(const AppListenerLog&) = delete;
  AppListenerLog& operator=(const AppListenerLog&) = delete;

  // Adds text (lines end in "\n") to the log and to the Listener if it is open.
  void Add(const std::string& text);
  // Opens the Listener (or finds it open) and shows the log in it. Null when it cannot be made.
  HWND OpenListener();
  const std::string& Text() const { return text; }  // with "\r\n" line ends

 private:
  void AppendToListener(const std::string& windowsText);

  HostCallRecorder& recorder;
  ScriptWindows& scriptWindows;
  std::string text;
};
