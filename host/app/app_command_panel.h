// The command panel's tabs, Create, Modify and Utilities, in the application's main window: a
// chooser window above the host's command panel (where the rollup pages stack) with the tab strip
// and what the tab offers:
//   Create     a check button per helper class the create panel lists, under its category;
//              pressed, it starts create mode for the class, pressed again it ends it
//   Modify     the name of the selected object in an edit box, and its rollup, which the modify
//              panel opens; Enter or leaving the box renames the object (an empty name, or one
//              another object has, is refused and the old name comes back)
//   Utilities  a check button per loaded utility, named by its class; pressed, it opens the
//              utility's rollup (closing the one before), pressed again it closes it
// Leaving a tab closes what it had open: create mode, the modify panel, the utility.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "host.h"

enum class AppTab { kCreate, kModify, kUtilities };

class AppCommandPanel {
 public:
  AppCommandPanel(Host& host, HWND mainWindow);
  ~AppCommandPanel();
  AppCommandPanel(const AppCommandPanel&) = delete;
  AppCommandPanel& operator=(const AppCommandPanel&) = delete;

  // Places the chooser at the top of `column` (client coordinates of the main window) and the
  // host's command panel below it.
  void Layout(const RECT& column);

  AppTab Tab() const { return tab; }
  // Switches to a tab as a click on it does.
  void ShowTab(AppTab next);
  // Brings the chooser up to date with create mode, the open utility and the selection.
  void Refresh();

  HWND Chooser() const { return chooser; }
  HWND TabStrip() const { return tabStrip; }
  // The chooser's button with this text, or null.
  HWND Button(const std::string& text) const;
  // The text the Modify tab shows.
  std::string SelectionText() const;
  // The Modify tab's name box (null on the other tabs); editable while one object is selected.
  HWND NameBox() const { return nameBox; }
  // The library stem of the utility opened from the Utilities tab, while it is open.
  std::string OpenedUtilityStem() const;

  // What the panel tells the application: a line for the status bar, an object renamed, and a
  // change of mode (create mode started or ended, a tab left).
  std::function<void(const std::string& line)> report;
  std::function<void(HostNode* node, const std::string& oldName)> renamed;
  std::function<void()> modeChanged;

 private:
  struct Choice {
    std::string text;
    std::string category;   // Create: the class's category
    ClassDesc* descriptor;  // Create: the class
    std::string stem;       // Utilities: the library's stem
    HWND button;
  };
  static LRESULT CALLBACK ChooserProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK NameBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void CommitName();
  void Report(const std::string& line);
  void FillChooser();
  void ClearChooser();
  void Choose(size_t index);
  bool IsActive(const Choice& choice) const;
  HWND AddRow(const char* windowClass, const std::string& text, DWORD style, int id);
  int ChooserHeight() const;

  Host& host;
  HWND chooser = nullptr;
  HWND tabStrip = nullptr;
  HWND nameBox = nullptr;
  WNDPROC nameBoxDefaultProc = nullptr;
  std::vector<HWND> rows;  // below the tab strip, top to bottom: labels and buttons
  std::vector<Choice> choices;
  AppTab tab = AppTab::kCreate;
  ClassDesc* createClass = nullptr;  // the class create mode was started for
  std::string openedStem;            // the utility opened from the chooser
  RECT column = {0, 0, 0, 0};
};
