/*
 * Keeps a bounded text log and mirrors it into the Listener's edit control. The recorder's watcher
 * passes DebugPrint text to Add, which converts the line ends, trims the front of the log and
 * sends the same piece to an open window. The log outlives the window, so OpenListener can fill a
 * new one from it.
 */
#include "app/app_listener_log.h"

#include "windows/host_resources.h"

namespace {
// An edit control breaks lines at "\r\n" only.
std::string WindowsLineEnds(const std::string& text) {
  std::string converted;
  converted.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size(); i++) {
    // "a\nb\r\n" becomes "a\r\nb\r\n": a line end that already has its "\r" is left alone.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) converted += '\r';
    converted += text[i];
  }
  return converted;
}
}  // namespace

AppListenerLog::AppListenerLog(HostCallRecorder& hostRecorder, ScriptWindows& windows)
    : recorder(hostRecorder), scriptWindows(windows) {
  recorder.SetWatcher([this](const HostCall& call) {
    if (call.name == "DebugPrint") Add(call.arguments);
  });
}

// The watcher holds this object's address, so it has to go before the object does.
AppListenerLog::~AppListenerLog() { recorder.SetWatcher(nullptr); }

void AppListenerLog::Add(const std::string& added) {
  std::string windowsText = WindowsLineEnds(added);
  text += windowsText;
  if (text.size() > kMaxText) {
    // With 60100 characters the search starts at index 100 and the cut falls just after the first
    // "\n" from there, so the log begins with a whole line. Without one, exactly the last 60000
    // stay.
    size_t lineStart = text.find('\n', text.size() - kMaxText);
    text.erase(0, lineStart == std::string::npos ? text.size() - kMaxText : lineStart + 1);
  }
  AppendToListener(windowsText);
}

HWND AppListenerLog::OpenListener() {
  bool wasOpen = scriptWindows.Listener() != nullptr;
  HWND listener = scriptWindows.OpenListener();
  // A window that was already open has received each Add, and filling it again would double the
  // text.
  if (!listener || wasOpen) return listener;
  HWND edit = GetDlgItem(listener, IDC_HOST_LISTENER_TEXT);
  if (edit) SendMessageA(edit, EM_SETLIMITTEXT, 0, 0);  // as much as the system allows
  AppendToListener(text);
  return listener;
}

void AppListenerLog::AppendToListener(const std::string& windowsText) {
  HWND listener = scriptWindows.Listener();
  HWND edit = listener ? GetDlgItem(listener, IDC_HOST_LISTENER_TEXT) : nullptr;
  if (!edit || windowsText.empty()) return;
  int end = GetWindowTextLengthA(edit);
  // An empty selection at the end makes the replacement below an insertion there.
  SendMessageA(edit, EM_SETSEL, end, end);
  SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(windowsText.c_str()));
}
