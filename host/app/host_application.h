// The stand-in host as a desktop application (plughost gui): the host's main window "3DSMAX"
// with a menu bar, the four viewports of its "ViewPanel", the command panel with its Create,
// Modify and Utilities tabs, a status bar with the progress bar, and the MAXScript Listener and
// Editor windows, all on one Host. A scene with changes asks before it is closed or replaced; a
// file that does not read is named in a message box and the scene stays as it was.
//
// The application takes over the main window's messages (its menu commands arrive as
// WM_COMMAND with the ids of app_menu.h, as a click on the menu sends them) until it goes; the
// host's windows, scene and plug-ins stay the Host's.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_command_panel.h"
#include "app/app_document.h"
#include "app/app_listener_log.h"
#include "app/app_status_bar.h"
#include "app/app_video_post.h"
#include "formats/mesh_axes.h"
#include "host.h"
#include "panels/move_mode.h"
#include "scene/scene_history.h"

// The main window's title for a scene: "NAME - Stand-in Host", "NAME* - Stand-in Host" while it
// has changes not saved.
std::string AppWindowTitle(const std::string& sceneTitle, bool modified = false);

class HostApplication {
 public:
  // The host's plug-ins should be loaded first: the command panel lists what is loaded.
  explicit HostApplication(Host& host);
  ~HostApplication();
  HostApplication(const HostApplication&) = delete;
  HostApplication& operator=(const HostApplication&) = delete;

  HWND MainWindow() const { return host.windows.Main(); }
  AppDocument& Document() { return document; }
  AppStatusBar& Status() { return status; }
  AppCommandPanel& CommandPanel() { return commandPanel; }
  AppListenerLog& Log() { return log; }
  SceneHistory& History() { return history; }
  HostMoveMode& MoveMode() { return moveMode; }

  // Opens the file named on the command line: a scene file, or a mesh (a name ending in .obj)
  // imported into the new scene. False, with a line naming the file, when it does not read.
  bool OpenStartFile(const std::string& path, std::string& problem);

  // Shows the main window, active.
  void Show();
  // Runs the application's messages until the user quits (File > Exit or the close box, with
  // the scene saved or its changes given up): 0.
  int Run();
  bool HasQuit() const { return quit; }
  // Handles every message waiting, as Run does (shortcuts included), and returns.
  void HandleMessages();

  // What the menu commands do once the user has chosen a file; each says what went wrong in a
  // message box, as the menu commands do.
  bool OpenScene(const std::string& path);
  bool SaveScene(const std::string& path);
  // `up`: the model's up axis, turned to the host's Z up (formats/mesh_axes.h).
  bool ImportObj(const std::string& path, UpAxis up = UpAxis::kZ);
  bool ExportObj(const std::string& path);
  bool ExportGltf(const std::string& path);
  // Says what went wrong in the status bar and a message box, as the menu commands do.
  void ShowProblem(const std::string& problem);

 private:
  static LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void OnCommand(int command);
  void HandleMessage(MSG& message);
  bool TranslateShortcut(MSG& message);
  void Layout();
  void UpdateTitle();

  // Asks whether to save a scene with changes before it goes; false when the user cancelled (or
  // the save failed).
  bool ConfirmDiscard();
  bool Save();
  bool SaveAs();
  void NewScene();
  void AskAndOpenScene();
  void AskAndImportObj(UpAxis up);
  void AskAndExportObj();
  void AskAndExportGltf();
  void DeleteSelection();
  void FreezeSelection();
  void UnfreezeAll();
  void SelectAll(bool select);
  void ToggleGridSnap();
  void ZoomExtentsAll();
  void OpenEditor();
  void ShowAbout();
  void UndoOrRedo(bool undo);
  void ToggleMoveMode();
  void TypeInTransform();
  // What each mode asks of the user, in the status bar.
  void ShowModePrompt();

  // The undo history: a change the application makes is recorded under its name once made;
  // changes it did not make itself (a rollup's edits) are recorded, as "Modify NAME", before the
  // next command and after each click or key.
  void RecordChange(const std::string& what);
  void RecordPendingChanges();
  void UpdateUndoItems();
  // A utility's command run under the progress bar, before and after.
  void UtilityCommandStarted();
  void UtilityCommandEnded();

  // Create mode and the modify panel let go of the scene's nodes before they are replaced or
  // deleted, and take up again after.
  void ReleaseSceneEditing();
  void ResumeSceneEditing();
  void SceneChanged();
  void SelectionChanged();
  // The folder of the open document, for the file dialogs; empty for a scene never saved.
  std::string DocumentFolder() const;

  Host& host;
  WNDPROC hostMainProc = nullptr;
  HMENU menu = nullptr;
  HACCEL shortcuts = nullptr;
  AppStatusBar status;
  AppCommandPanel commandPanel;
  AppDocument document;
  AppListenerLog log;
  VideoPostSettings videoPost;
  std::function<void()> hostSelectionChanged;
  SceneHistory history;
  HostMoveMode moveMode;
  class CommandWatch;
  std::unique_ptr<CommandWatch> commandWatch;
  struct UtilityRun {
    std::string command;  // the text of the button pressed
    std::string stem;
    std::vector<HostNode*> nodesBefore;
    std::vector<std::string> selectedNames;
    std::vector<HostNode*> selectedBefore;
  } utilityRun;
  bool gridSnap = false;
  bool quit = false;
  int scriptsOpened = 0;
};
