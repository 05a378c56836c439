// The host's script windows, which brisvel places: the MAXScript Listener, a modeless top-level
// dialog of class "#32770" made from the host's own template, and any number of script Editor
// windows titled after their script ("tile.ms - MAXScript"). All are top-level windows owned by
// the host's main window, so that they float above it, shown without taking activation, and
// keep whatever size they are moved to, even one larger than the screen.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The title of the Editor window of script `scriptName`.
std::string EditorTitle(const std::string& scriptName);

class ScriptWindows {
 public:
  // `owner` is the host's main window; a window opened once it has gone has no owner.
  explicit ScriptWindows(HWND owner) : ownerWindow(owner) {}
  ~ScriptWindows();  // closes every script window still open
  ScriptWindows(const ScriptWindows&) = delete;
  ScriptWindows& operator=(const ScriptWindows&) = delete;

  // Opens the Listener, or brings the one already open to the front (restored when it was
  // minimised). Null when it cannot be made.
  HWND OpenListener();
  void CloseListener();
  HWND Listener() const { return listener; }  // null while closed

  // Opens an Editor window with exactly this title. Null when it cannot be made.
  HWND OpenEditor(const std::string& title);
  // Closes an open Editor window; false when `editor` is not one.
  bool CloseEditor(HWND editor);
  // The open Editor windows, in the order they were opened.
  const std::vector<HWND>& Editors() const { return editors; }

 private:
  static INT_PTR CALLBACK ListenerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK EditorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // A script window is being destroyed (by the host or by its close box): drop it.
  void Forget(HWND window);
  HWND Owner() const { return IsWindow(ownerWindow) ? ownerWindow : nullptr; }

  HWND ownerWindow;
  HWND listener = nullptr;
  std::vector<HWND> editors;
  int editorsOpened = 0;  // staggers the place of each new Editor
};
