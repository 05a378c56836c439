/*
 * Makes an application out of the host's main window: it puts its own window procedure before the
 * host's, adds a menu, status bar and command panel, and runs the message loop. Menu items and
 * shortcuts meet in OnCommand, while callbacks set in the constructor report picks, moves and
 * creations. Changes go through RecordChange into the undo history, the title and the Undo items.
 * Rollup edits are recorded by a message posted after a click or key, so commands that edit the
 * scene record those first. Code that replaces the scene's nodes calls ReleaseSceneEditing before
 * and ResumeSceneEditing after.
 */
#include "app/host_application.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "app/app_file_dialogs.h"
#include "app/app_menu.h"
#include "app/app_transform_dialog.h"
#include "files/file_names.h"
#include "viewport/viewport_navigation.h"

namespace {
// The window property under which MainProc finds the application object.
const char kApplicationProperty[] = "HostApplication";
const char kReadyPrompt[] =
    "Click or drag to select (Ctrl: crossing); wheel zooms, middle button pans";
const char kMovePrompt[] =
    "Drag a selected object to move it in the view's plane; W again leaves Move mode";
// Posted to the main window after a click or a key: what the rollups changed is recorded then.
const UINT kRecordPendingChanges = WM_APP + 20;
// The application's window on a screen that has room for it; the host's own size otherwise.
const int kWindowWidth = 1200;
const int kWindowHeight = 900;

// Edit boxes (the rollups' custom ones too) say so when asked what keys they take.
bool IsEditBox(HWND window) {
  return window && (SendMessageA(window, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0;
}

// GetKeyState follows the messages taken from the queue, so the answer fits the key message being
// handled. The high bit means held down; the low bit is only the toggle state.
bool KeyIsDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// The keys an edit box uses itself: typing, deleting, moving the caret, and Ctrl with the
// clipboard, undo and select-all letters. Function keys and the other Ctrl and Alt chords are
// the application's shortcuts there too.
bool EditBoxUses(WPARAM key) {
  // This test comes first because a plain F3, with neither Ctrl nor Alt, would otherwise pass
  // below as typing.
  if (key >= VK_F1 && key <= VK_F24) return false;
  if (KeyIsDown(VK_MENU)) return false;
  if (!KeyIsDown(VK_CONTROL)) return true;
  switch (key) {
    case 'A':
    case 'C':
    case 'V':
    case 'X':
    case 'Y':
    case 'Z':
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
    case VK_BACK:
    case VK_DELETE: return true;
    default: return false;
  }
}

// "A", "A and B", "A, B and C", "A, B and 3 more".
std::string NameList(const std::vector<std::string>& names) {
  const size_t kShown = 3;
  std::string text;
  // Four names are still listed in full, "A, B, C and D", since "and 1 more" would save nothing.
  // Five names show three: "A, B, C and 2 more".
  size_t shown = names.size() > kShown + 1 ? kShown : names.size();
  for (size_t i = 0; i < shown; i++) {
    if (i > 0) text += (i + 1 == shown && shown == names.size()) ? " and " : ", ";
    text += names[i];
  }
  if (shown < names.size()) text += " and " + std::to_string(names.size() - shown) + " more";
  return text;
}

std::string Counted(size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Wire colours far apart for pieces side by side: hues a golden angle apart.
Point3 PieceColor(size_t index) {
  // fmod keeps the value below 1, so hue stays below 6 and its whole part picks one of six
  // sectors. Index 0 gives 0.48, sector 0, about (0.95, 0.60, 0.29), an orange; index 1 gives
  // 0.698 * 6 = 4.19, sector 4, about (0.41, 0.29, 0.95), a violet blue.
  double hue = std::fmod(0.08 + index * 0.618033988749895, 1.0) * 6.0;
  double f = hue - std::floor(hue);
  const float v = 0.95f, p = v * 0.3f;
  float q = (float)(v * (1 - 0.7 * f)), t = (float)(v * (1 - 0.7 * (1 - f)));
  switch ((int)hue) {
    case 0: return Point3(v, t, p);
    case 1: return Point3(q, v, p);
    case 2: return Point3(p, v, t);
    case 3: return Point3(p, q, v);
    case 4: return Point3(t, p, v);
    default: return Point3(v, p, q);
  }
}

// Drops the & that marks the access key, so "&Apply" can name an undo step as "Apply".
std::string ButtonText(HWND button) {
  char text[128] = "";
  GetWindowTextA(button, text, sizeof(text));
  std::string plain;
  for (const char* c = text; *c; c++)
    if (*c != '&') plain += *c;
  return plain;
}

// A missing node, a missing object and an empty class name all give "Object", so the "Create" step
// and its prompt have something to name.
std::string ObjectClassName(HostNode* node) {
  Object* object = node ? node->GetObjectRef() : nullptr;
  if (!object) return "Object";
  CStr name;
  object->GetClassName(name);
  return name.data() && name.data()[0] ? name.data() : "Object";
}

// Null unless exactly one node is selected and its object is itself a TriObject; objects of other
// classes are not converted.
HostNode* SelectedEditableMesh(Scene& scene) {
  if (scene.Selection().size() != 1) return nullptr;
  HostNode* node = scene.Selection()[0];
  Object* object = node->GetObjectRef();
  return object && object->ClassID() == triObjectClassID ? node : nullptr;
}
}  // namespace

std::string AppWindowTitle(const std::string& sceneTitle, bool modified) {
  return sceneTitle + (modified ? "*" : "") + " - " + kHostName;
}

// The progress display of the utilities' commands: the status bar's, with the application told
// when a command starts and ends.
class HostApplication::CommandWatch : public ProgressDisplay {
 public:
  // Holds a plain reference: the application owns this watch, and its destructor takes the watch
  // off the host interface before the watch goes.
  explicit CommandWatch(HostApplication& application) : app(application) {}
  void ShowProgress(const char* title) override {
    // A second ShowProgress within one command changes the title without starting another. The
    // application is told before the bar appears, as UtilityCommandStarted reads the focus and
    // selection in the state the command found them.
    if (!running) app.UtilityCommandStarted();
    running = true;
    app.status.ShowProgress(title);
  }
  bool UpdateProgress(int percent) override { return app.status.UpdateProgress(percent); }
  void HideProgress() override {
    // The bar goes before the application is told, so the closing prompt is set after the progress
    // display has ended. A HideProgress with no ShowProgress before it ends no command.
    app.status.HideProgress();
    if (!running) return;
    running = false;
    app.UtilityCommandEnded();
  }

 private:
  HostApplication& app;
  bool running = false;
};

HostApplication::HostApplication(Host& runningHost)
    : host(runningHost),
      status(runningHost.windows.Main()),
      commandPanel(runningHost, runningHost.windows.Main()),
      document(runningHost),
      log(runningHost.recorder, runningHost.scriptWindows),
      moveMode(runningHost.scene, runningHost.viewports),
      commandWatch(new CommandWatch(*this)) {
  HWND main = MainWindow();
  // The property must be there before MainProc takes over: without it MainProc hands messages to
  // DefWindowProc and the host's own procedure is passed by.
  SetPropA(main, kApplicationProperty, reinterpret_cast<HANDLE>(this));
  hostMainProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MainProc)));
  menu = CreateAppMenu();
  if (menu) SetMenu(main, menu);
  shortcuts = CreateAppAccelerators();
  host.ip.SetProgressDisplay(commandWatch.get());
  // The host's own callback is kept, called first by the new one, and put back by the destructor.
  hostSelectionChanged = host.viewports.selectionChanged;
  host.viewports.selectionChanged = [this] {
    if (hostSelectionChanged) hostSelectionChanged();
    commandPanel.Refresh();
    history.NoteSelection(host.scene);
  };
  host.createMode.nodeMade = [this](HostNode* node) {
    RecordChange("Create " + ObjectClassName(node));
    status.SetPrompt("Created " + std::string(node->GetName()) + "; drag again for another");
  };
  moveMode.selectionChanged = [this] { SelectionChanged(); };
  moveMode.moved = [this](const Point3& offset) {
    RecordChange("Move");
    char by[96];
    snprintf(by, sizeof(by), " by %g, %g, %g", offset.x, offset.y, offset.z);
    status.SetPrompt("Moved " + Counted(host.scene.Selection().size(), "object", "objects") + by);
    commandPanel.Refresh();
  };
  commandPanel.report = [this](const std::string& line) { status.SetPrompt(line); };
  // The panel passes the old name because the node already has its new one when this runs.
  commandPanel.renamed = [this](HostNode* node, const std::string& oldName) {
    RecordChange("Rename");
    status.SetPrompt("Renamed " + oldName + " to " + node->GetName());
    SelectionChanged();
  };
  commandPanel.modeChanged = [this] { ShowModePrompt(); };
  if (GetSystemMetrics(SM_CXSCREEN) >= kWindowWidth &&
      GetSystemMetrics(SM_CYSCREEN) >= kWindowHeight)
    SetWindowPos(main, nullptr, 0, 0, kWindowWidth, kWindowHeight, SWP_NOMOVE | SWP_NOZORDER);
  // Needed even after the resize above: on a small screen the size was left alone and no WM_SIZE
  // came.
  Layout();
  status.SetPrompt(kReadyPrompt);
  for (const RefusedPlugin& refused : host.plugins.Refused())
    log.Add("-- " + refused.fileName + " was not loaded: " + refused.problem + "\n");
  // UpdateUndoItems reads its names from the history, so the reset comes first.
  history.Reset(host.scene, SceneObjectClasses(host.plugins));
  UpdateTitle();
  UpdateUndoItems();
}

// Takes the constructor's hooks off again. The callbacks and the window property hold this
// object's address, and the host goes on after it.
HostApplication::~HostApplication() {
  HWND main = MainWindow();
  host.ip.SetProgressDisplay(nullptr);
  host.viewports.selectionChanged = hostSelectionChanged;
  host.createMode.nodeMade = nullptr;
  moveMode.End();
  if (IsWindow(main)) {
    // The host's procedure returns before the property is removed, so no message meets MainProc
    // without its application. Detaching the menu leaves it to DestroyMenu below, as a window
    // destroys the menu it still has.
    SetWindowLongPtrA(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hostMainProc));
    RemovePropA(main, kApplicationProperty);
    SetMenu(main, nullptr);
  }
  if (menu) DestroyMenu(menu);
  if (shortcuts) DestroyAcceleratorTable(shortcuts);
}

bool HostApplication::OpenStartFile(const std::string& path, std::string& problem) {
  // An .obj is imported as an undoable step; any other name is opened as a scene, which restarts
  // the history.
  if (HasExtension(path, ".obj")) {
    if (!document.Import(path, problem)) return false;
    RecordChange("Import " + FileNameOf(path));
    SceneChanged();
    ZoomExtentsAll();
    status.SetPrompt("Imported " + path);
    return true;
  }
  ReleaseSceneEditing();
  SceneFileResult result = document.Open(path, problem);
  ResumeSceneEditing();
  history.Reset(host.scene, SceneObjectClasses(host.plugins));
  SceneChanged();
  // A partly loaded scene counts as opened, so its problem is shown here. A file that failed
  // leaves the problem to the caller.
  if (result == SceneFileResult::kNodesRefused) ShowProblem(problem);  // the rest did load
  bool opened = result == SceneFileResult::kOk || result == SceneFileResult::kNodesRefused;
  if (result == SceneFileResult::kOk) status.SetPrompt("Opened " + path);
  return opened;
}

void HostApplication::Show() {
  ShowWindow(MainWindow(), SW_SHOW);
  SetForegroundWindow(MainWindow());
  UpdateWindow(MainWindow());
}

// Ends when WM_CLOSE has set quit. GetMessageA gives 0 for WM_QUIT and -1 for an error, and either
// ends the loop too.
int HostApplication::Run() {
  MSG message;
  while (!quit && GetMessageA(&message, nullptr, 0, 0) > 0) HandleMessage(message);
  return 0;
}

// Works off the waiting messages and returns instead of blocking as Run does; the six pauses of 10
// ms add up to about 60 ms.
void HostApplication::HandleMessages() {
  // A few rounds: input sent to the system arrives a moment later.
  for (int round = 0; round < 6 && !quit; round++) {
    MSG message;
    while (!quit && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) HandleMessage(message);
    Sleep(10);
  }
}

void HostApplication::HandleMessage(MSG& message) {
  // A shortcut's message stops here: it becomes no character, reaches no window and posts no
  // kRecordPendingChanges for its key-down.
  if (TranslateShortcut(message)) return;
  TranslateMessage(&message);
  DispatchMessageA(&message);
  switch (message.message) {
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_NCLBUTTONUP:
      // A click anywhere may have raised the main window above its script windows.
      KeepOwnedWindowsInFront(MainWindow());
      // Posted, not called, so it comes after the messages the click has itself posted, and the
      // rollups have taken their new values.
      PostMessageA(MainWindow(), kRecordPendingChanges, 0, 0);
      break;
    case WM_KEYUP: PostMessageA(MainWindow(), kRecordPendingChanges, 0, 0); break;
  }
}

// One table for every window of the application: the viewports, the command panel and its
// rollups, and the script windows the main window owns; modal dialogs run loops of their own.
bool HostApplication::TranslateShortcut(MSG& message) {
  if (!shortcuts || (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN))
    return false;
  HWND main = MainWindow();
  // GA_ROOTOWNER follows owners as well as parents, so a script window leads to the main window.
  // Messages posted to the thread have no window and are passed over.
  if (!message.hwnd || GetAncestor(message.hwnd, GA_ROOTOWNER) != main) return false;
  if (IsEditBox(message.hwnd) && EditBoxUses(message.wParam)) return false;
  // A copy, because HandleMessage goes on to dispatch the original when no shortcut matches.
  MSG key = message;
  // With no window of the application holding the keyboard (the one that had it was destroyed
  // by a click on a tab), keys reach the main window as system keys, Alt held or not.
  if (key.message == WM_SYSKEYDOWN && !KeyIsDown(VK_MENU)) key.message = WM_KEYDOWN;
  return TranslateAcceleratorA(main, shortcuts, &key) != 0;
}

LRESULT CALLBACK HostApplication::MainProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  HostApplication* application =
      reinterpret_cast<HostApplication*>(GetPropA(window, kApplicationProperty));
  if (!application) return DefWindowProcA(window, message, wParam, lParam);
  return application->OnMessage(window, message, wParam, lParam);
}

LRESULT HostApplication::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // A control puts its window handle in lParam; those commands go on to the host's procedure.
      if (lParam == 0) {  // a menu item or a shortcut
        OnCommand(LOWORD(wParam));
        return 0;
      }
      break;
    case WM_SIZE: Layout(); return 0;
    case kRecordPendingChanges: RecordPendingChanges(); return 0;
    case WM_INITMENUPOPUP: RecordPendingChanges(); break;  // the Undo item names them
    case WM_MOUSEWHEEL: {
      // The wheel reaches the window with the focus; it zooms the viewport under the cursor.
      POINT cursor = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
      HWND under = host.viewports.WindowAt(cursor);
      // Over anything but a viewport the wheel does nothing. Sending to the viewport's own window
      // keeps this case from being entered again through the main window.
      return under ? SendMessageA(under, WM_MOUSEWHEEL, wParam, lParam) : 0;
    }
    case WM_CLOSE:
      // The message is not passed on, because the default handling would destroy the window while
      // this object still uses it. Hiding it is enough until Run returns.
      if (ConfirmDiscard()) {
        quit = true;
        ShowWindow(window, SW_HIDE);
        PostMessageA(window, WM_NULL, 0, 0);  // wakes the loop of Run
      }
      return 0;
  }
  return CallWindowProcA(hostMainProc, window, message, wParam, lParam);
}

void HostApplication::OnCommand(int command) {
  switch (command) {
    case kCommandFileNew: NewScene(); break;
    case kCommandFileOpen: AskAndOpenScene(); break;
    case kCommandFileSave: Save(); break;
    case kCommandFileSaveAs: SaveAs(); break;
    case kCommandFileImportObj: AskAndImportObj(UpAxis::kZ); break;
    case kCommandFileImportObjYUp: AskAndImportObj(UpAxis::kY); break;
    case kCommandFileExportObj: AskAndExportObj(); break;
    case kCommandFileExportGltf: AskAndExportGltf(); break;
    // Goes by way of WM_CLOSE, so Exit asks about unsaved changes just as the window's close
    // button does.
    case kCommandFileExit: SendMessageA(MainWindow(), WM_CLOSE, 0, 0); break;
    case kCommandEditUndo: UndoOrRedo(true); break;
    case kCommandEditRedo: UndoOrRedo(false); break;
    case kCommandEditMove: ToggleMoveMode(); break;
    case kCommandEditTransform: TypeInTransform(); break;
    case kCommandEditSelectAll: SelectAll(true); break;
    case kCommandEditSelectNone: SelectAll(false); break;
    case kCommandEditDelete: DeleteSelection(); break;
    case kCommandEditFreeze: FreezeSelection(); break;
    case kCommandEditUnfreezeAll: UnfreezeAll(); break;
    case kCommandViewsGridSnap: ToggleGridSnap(); break;
    case kCommandViewsZoomExtents: ZoomExtentsAll(); break;
    case kCommandScriptListener: log.OpenListener(); break;
    case kCommandScriptNewEditor: OpenEditor(); break;
    case kCommandRenderingVideoPost:
      // Gets the status bar itself, not commandWatch, so a render is not taken for a utility
      // command and adds no undo step.
      ShowVideoPostDialog(host, MainWindow(), videoPost, &status);
      break;
    case kCommandHelpAbout: ShowAbout(); break;
    default: break;
  }
}

// The status bar is placed first, and what its Layout returns is taken off the height. The command
// panel keeps its fixed width on the right and the viewports get the rest; the two clamps stop a
// very small window from giving them negative sizes.
void HostApplication::Layout() {
  RECT client;
  if (!GetClientRect(MainWindow(), &client)) return;
  int bottom = client.bottom - status.Layout();
  if (bottom < 0) bottom = 0;
  int columnLeft = client.right - kCommandPanelWidth;
  if (columnLeft < 0) columnLeft = 0;
  MoveWindow(host.windows.ViewPanel(), 0, 0, columnLeft, bottom, TRUE);
  RECT column = {columnLeft, 0, client.right, bottom};
  commandPanel.Layout(column);
}

void HostApplication::UpdateTitle() {
  SetWindowTextA(MainWindow(), AppWindowTitle(document.Title(), document.IsModified()).c_str());
}

// True means the scene may be thrown away. Yes counts only when the save went through, so a
// cancelled Save As or a failed write keeps the scene; Cancel or closing the box keeps it too.
bool HostApplication::ConfirmDiscard() {
  if (!document.IsModified()) return true;
  std::string question = "Save changes to " + document.Title() + "?";
  switch (
      MessageBoxA(MainWindow(), question.c_str(), kHostName, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: return Save();
    case IDNO: return true;
    default: return false;
  }
}

bool HostApplication::Save() {
  if (document.Path().empty()) return SaveAs();
  return SaveScene(document.Path());
}

bool HostApplication::SaveAs() {
  std::string path;
  // The dialog starts from the present path and folder; for a scene without a file both are empty.
  if (!AskFileToSave(MainWindow(), AppFileKind::kScene, "Save Scene As", document.Path(), path,
                     DocumentFolder()))
    return false;
  return SaveScene(path);
}

bool HostApplication::SaveScene(const std::string& path) {
  std::string problem;
  if (document.SaveAs(path, problem) != SceneFileResult::kOk) {
    ShowProblem(problem);
    return false;
  }
  // The path and the modified mark can both change with a save, and the title shows both.
  UpdateTitle();
  status.SetPrompt("Saved " + path);
  return true;
}

void HostApplication::NewScene() {
  if (!ConfirmDiscard()) return;
  ReleaseSceneEditing();
  document.New();
  ResumeSceneEditing();
  // The history restarts so that Undo cannot reach back into the scene that was just dropped.
  history.Reset(host.scene, SceneObjectClasses(host.plugins));
  SceneChanged();
  ShowModePrompt();
}

void HostApplication::AskAndOpenScene() {
  if (!ConfirmDiscard()) return;
  std::string path;
  if (AskFileToOpen(MainWindow(), AppFileKind::kScene, "Open Scene", path, DocumentFolder()))
    OpenScene(path);
}

bool HostApplication::OpenScene(const std::string& path) {
  ReleaseSceneEditing();
  std::string problem;
  SceneFileResult result = document.Open(path, problem);
  ResumeSceneEditing();
  // Refused nodes still leave a newly loaded scene, so the history restarts for it as well. On any
  // other failure it is left as it was.
  if (result == SceneFileResult::kOk || result == SceneFileResult::kNodesRefused)
    history.Reset(host.scene, SceneObjectClasses(host.plugins));
  SceneChanged();
  if (result != SceneFileResult::kOk) ShowProblem(problem);
  if (result == SceneFileResult::kOk) status.SetPrompt("Opened " + path);
  // Stricter than OpenStartFile: a scene with refused nodes is loaded but gives false here.
  return result == SceneFileResult::kOk;
}

void HostApplication::AskAndImportObj(UpAxis up) {
  std::string path;
  // glTF files keep their own axes (Y up by the format's rule), so the Y-up import takes OBJ only.
  const char* title = up == UpAxis::kY ? "Import OBJ, Y Up" : "Import OBJ";
  AppFileKind kind = up == UpAxis::kY ? AppFileKind::kObj : AppFileKind::kMesh;
  if (AskFileToOpen(MainWindow(), kind, title, path, DocumentFolder())) ImportObj(path, up);
}

bool HostApplication::ImportObj(const std::string& path, UpAxis up) {
  // Gives rollup edits that are still unrecorded a step of their own; otherwise undoing the import
  // would take them back too.
  RecordPendingChanges();
  std::string problem;
  if (!document.Import(path, problem, up)) {
    ShowProblem(problem);
    return false;
  }
  RecordChange("Import " + FileNameOf(path));
  SceneChanged();
  status.SetPrompt("Imported " + path);
  return true;
}

void HostApplication::AskAndExportObj() {
  // Tested before the dialog, so nobody picks a file name for an export that cannot happen.
  if (!SelectedEditableMesh(host.scene)) {
    ShowProblem("Select one editable mesh to export it as OBJ.");
    return;
  }
  std::string path;
  if (AskFileToSave(MainWindow(), AppFileKind::kObj, "Export OBJ", "", path, DocumentFolder()))
    ExportObj(path);
}

bool HostApplication::ExportObj(const std::string& path) {
  std::string problem;
  // The mesh is looked up again here, so it is the selection at the time of writing that counts.
  if (!document.Export(SelectedEditableMesh(host.scene), path, problem)) {
    ShowProblem(problem);
    return false;
  }
  status.SetPrompt("Exported " + path);
  return true;
}

void HostApplication::AskAndExportGltf() {
  std::string path;
  if (AskFileToSave(MainWindow(), AppFileKind::kGltf, "Export glTF", "", path, DocumentFolder()))
    ExportGltf(path);
}

bool HostApplication::ExportGltf(const std::string& path) {
  std::string problem;
  if (!document.ExportGltf(path, problem)) {
    ShowProblem(problem);
    return false;
  }
  status.SetPrompt("Exported " + path);
  return true;
}

void HostApplication::DeleteSelection() {
  if (host.scene.Selection().empty()) {
    status.SetPrompt("Nothing selected to delete");
    return;
  }
  RecordPendingChanges();
  // The modify panel lets go of the node it edits before the node goes.
  bool modifying = host.modifyPanel.IsOpen();
  host.modifyPanel.Close();
  // Counted now because the loop below empties the selection. That loop takes the first node each
  // time instead of walking the list, since each Delete shortens the list under it.
  size_t count = host.scene.Selection().size();
  while (!host.scene.Selection().empty()) host.scene.Selection()[0]->Delete(host.scene.time, 1);
  if (modifying) host.modifyPanel.Open();
  RecordChange("Delete");
  SceneChanged();
  status.SetPrompt("Deleted " + Counted(count, "object", "objects"));
}

void HostApplication::FreezeSelection() {
  RecordPendingChanges();
  // Taken before ClearSelection, which would leave 0 for the prompt.
  size_t count = host.scene.Selection().size();
  for (HostNode* node : host.scene.Selection()) node->SetFrozen(true);
  // A frozen object cannot be picked, so it does not stay selected either.
  host.scene.ClearSelection();
  // Recorded once both the flags and the selection have changed, so the step holds the finished
  // state.
  RecordChange("Freeze");
  SelectionChanged();
  status.SetPrompt("Froze " + Counted(count, "object", "objects"));
}

void HostApplication::UnfreezeAll() {
  RecordPendingChanges();
  for (HostNode* node : host.scene.Nodes()) node->SetFrozen(false);
  RecordChange("Unfreeze All");
  SceneChanged();
  status.SetPrompt("Every object unfrozen");
}

// Clears first, so both commands start from the same state, and frozen nodes are passed over. A
// selection is not an undo step: SelectionChanged only has the history note it.
void HostApplication::SelectAll(bool select) {
  host.scene.ClearSelection();
  if (select)
    for (HostNode* node : host.scene.Nodes())
      if (!node->IsFrozen()) host.scene.Select(node);
  SelectionChanged();
  status.SetPrompt(select
                       ? Counted(host.scene.Selection().size(), "object", "objects") + " selected"
                       : "Nothing selected");
}

void HostApplication::UndoOrRedo(bool undo) {
  // A rollup edit not yet recorded becomes the newest step, so it is the one undone and the one
  // named.
  RecordPendingChanges();
  // Copied before the step is taken, as the history's names move on with it. An empty name means
  // there is no step.
  std::string what = undo ? history.UndoName() : history.RedoName();
  if (what.empty()) {
    status.SetPrompt(undo ? "Nothing to undo" : "Nothing to redo");
    return;
  }
  // Create mode lets go of the scene's nodes while they are replaced, and goes on after.
  ClassDesc* creating = host.createMode.Class();
  ReleaseSceneEditing();
  SceneObjectClasses classes(host.plugins);
  std::string problem;
  bool done = undo ? history.Undo(host.scene, classes, problem)
                   : history.Redo(host.scene, classes, problem);
  ResumeSceneEditing();
  if (creating) host.createMode.Start(creating);
  SceneChanged();
  UpdateUndoItems();
  // Reads "Undo Move" on success, or "Cannot undo Move: " followed by the problem.
  status.SetPrompt(done ? (undo ? "Undo " : "Redo ") + what
                        : (undo ? "Cannot undo " : "Cannot redo ") + what + ": " + problem);
}

void HostApplication::ToggleMoveMode() {
  if (moveMode.IsOn()) {
    moveMode.End();
  } else {
    // The two modes exclude each other, as both take drags in the viewports.
    host.createMode.End();
    moveMode.Start();
  }
  commandPanel.Refresh();
  ShowModePrompt();
}

void HostApplication::TypeInTransform() {
  // A copy, so the dialog and the prompt's count work on the same nodes.
  std::vector<HostNode*> nodes = host.scene.Selection();
  if (nodes.empty()) {
    status.SetPrompt("Select the objects to transform first");
    return;
  }
  RecordPendingChanges();
  // A cancelled dialog records nothing and leaves the prompt as it was.
  if (!AskTransformTypeIn(MainWindow(), nodes, host.scene.time)) return;
  RecordChange("Transform");
  host.viewports.RedrawAll(host.scene.time);
  status.SetPrompt("Transformed " + Counted(nodes.size(), "object", "objects"));
}

// Also sets the menu's check mark, so calling this after any mode change brings both up to date.
// Create mode is asked first and its prompt wins.
void HostApplication::ShowModePrompt() {
  if (menu)
    CheckMenuItem(menu, kCommandEditMove,
                  MF_BYCOMMAND | (moveMode.IsOn() ? MF_CHECKED : MF_UNCHECKED));
  ClassDesc* creating = host.createMode.Class();
  if (creating) {
    const char* name = creating->ClassName();  // may be the plug-in's one buffer
    status.SetPrompt(std::string("Drag in a viewport to create a ") + (name ? name : "object"));
  } else if (moveMode.IsOn()) {
    status.SetPrompt(kMovePrompt);
  } else {
    status.SetPrompt(kReadyPrompt);
  }
}

// The title and Undo items are redrawn after the history has taken the scene, because the items
// show its new names.
void HostApplication::RecordChange(const std::string& what) {
  history.Record(host.scene, SceneObjectClasses(host.plugins), what);
  UpdateTitle();
  UpdateUndoItems();
}

// Runs after clicks and key releases whether or not the scene changed; it makes no comparison
// itself and leaves that to the history. The edited node's name goes into the step, as in "Modify
// Box01", and "Change" stands in when the modify panel edits none.
void HostApplication::RecordPendingChanges() {
  // A command, a creation or a move under way records itself when it ends.
  if (host.ip.InProgress() || host.createMode.NodeInCreation() || moveMode.IsDragging()) return;
  HostNode* edited = host.modifyPanel.EditedNode();
  RecordChange(edited ? "Modify " + std::string(edited->GetName()) : "Change");
}

void HostApplication::UpdateUndoItems() {
  SetUndoItems(menu, history.UndoName(), history.RedoName());
}

void HostApplication::UtilityCommandStarted() {
  // The progress run has begun, so RecordPendingChanges would wait for its end.
  HostNode* edited = host.modifyPanel.EditedNode();
  // Earlier edits are recorded under their own name before the command touches the scene, so
  // undoing the command does not take them back.
  RecordChange(edited ? "Modify " + std::string(edited->GetName()) : "Change");
  UtilityRun run;
  HWND focus = GetFocus();
  HWND page = host.UtilityPage();
  // A pressed button has the focus, so when the focus lies directly on the utility's page its text
  // names the undo step. From anywhere else the general name below is used.
  run.command = page && focus && GetParent(focus) == page ? ButtonText(focus) : "";
  if (run.command.empty()) run.command = "Utility Command";
  run.stem = commandPanel.OpenedUtilityStem();
  if (run.stem.empty()) run.stem = "utility";
  run.nodesBefore = host.scene.Nodes();
  run.selectedBefore = host.scene.Selection();
  // Names are copied now because the command may rename or delete these nodes before the closing
  // line is written.
  for (HostNode* node : run.selectedBefore) run.selectedNames.push_back(node->GetName());
  utilityRun = run;
}

// Compares the scene with the snapshot from UtilityCommandStarted and words one of three results:
// new nodes, nothing selected, or work done on the nodes that were selected.
void HostApplication::UtilityCommandEnded() {
  const UtilityRun& run = utilityRun;
  // A node is new when its pointer is not in the snapshot; names would not do, as a command can
  // change them.
  std::vector<HostNode*> added;
  for (HostNode* node : host.scene.Nodes())
    if (std::find(run.nodesBefore.begin(), run.nodesBefore.end(), node) == run.nodesBefore.end())
      added.push_back(node);
  std::string line;
  if (!added.empty()) {
    // New objects side by side are told apart by their colours, and become the selection.
    host.scene.ClearSelection();
    for (size_t i = 0; i < added.size(); i++) {
      added[i]->SetWireColor(PieceColor(i));
      host.scene.Select(added[i]);
    }
    // For instance "utility: 3 pieces from A and B", with the names the sources had before the
    // command.
    line = run.stem + ": " + Counted(added.size(), "piece", "pieces") + " from " +
           NameList(run.selectedNames);
  } else if (run.selectedBefore.empty()) {
    line = run.stem + ": nothing selected";
  } else {
    // Selections made in the meshes, as a border selection makes them.
    int vertices = 0, faces = 0;
    std::vector<std::string> meshes;
    for (HostNode* node : run.selectedBefore) {
      // Asks a node that may have been deleted by the command, so this relies on node objects
      // staying in memory after Delete.
      Object* object = node->IsDeleted() ? nullptr : node->GetObjectRef();
      if (!object || object->ClassID() != triObjectClassID) continue;
      // The cast rests on the class ID test just above.
      Mesh& mesh = static_cast<TriObject*>(object)->mesh;
      vertices += mesh.vertSel.NumberSet();
      faces += mesh.faceSel.NumberSet();
      meshes.push_back(node->GetName());
    }
    // With meshes this reads like "utility: 12 vertices and 1 face selected on A"; without any,
    // "utility: done on A".
    line =
        run.stem + ": " +
        (meshes.empty() ? std::string("done on ") + NameList(run.selectedNames)
                        : Counted(vertices, "vertex", "vertices") + " and " +
                              Counted(faces, "face", "faces") + " selected on " + NameList(meshes));
  }
  // Comes after the colouring and selecting above, so one undo step covers the command and both of
  // these.
  RecordChange(run.command);
  SelectionChanged();
  status.SetPrompt(line);
}

void HostApplication::ToggleGridSnap() {
  gridSnap = !gridSnap;
  // Each viewport has snap settings of its own, so the one switch is copied into all of them.
  for (int i = 0; i < ViewportPanel::kViewportCount; i++)
    host.viewports.Viewport(i).snapSettings.gridSnap = gridSnap;
  if (menu)
    CheckMenuItem(menu, kCommandViewsGridSnap,
                  MF_BYCOMMAND | (gridSnap ? MF_CHECKED : MF_UNCHECKED));
  status.SetPrompt(gridSnap ? "Grid snap on" : "Grid snap off");
}

void HostApplication::ZoomExtentsAll() {
  for (int i = 0; i < ViewportPanel::kViewportCount; i++)
    ZoomExtents(host.viewports.Viewport(i), host.scene, host.scene.time);
  // One redraw after the loop serves all the viewports.
  host.viewports.RedrawAll(host.scene.time);
}

void HostApplication::OpenEditor() {
  // Only counts up, so closing Script1.ms does not make the next editor take its name again.
  scriptsOpened++;
  host.scriptWindows.OpenEditor(EditorTitle("Script" + std::to_string(scriptsOpened) + ".ms"));
}

void HostApplication::ShowAbout() {
  std::string text =
      std::string(kHostName) +
      "\n\nThe Vornak plug-ins in a stand-in for their 3D host (release 3).\n\nLoaded:";
  for (const LoadedPlugin& plugin : host.plugins.Loaded()) text += "\n  " + plugin.fileName;
  if (host.plugins.Loaded().empty()) text += " none";
  // Refused plug-ins are listed with their reasons, as the constructor already wrote them to the
  // log.
  for (const RefusedPlugin& refused : host.plugins.Refused())
    text += "\nNot loaded: " + refused.fileName + " (" + refused.problem + ")";
  MessageBoxA(MainWindow(), text.c_str(), ("About " + std::string(kHostName)).c_str(),
              MB_OK | MB_ICONINFORMATION);
}

// Create mode and the modify panel both hold on to scene nodes, so this must come before New,
// Open, Undo or Redo replaces them.
void HostApplication::ReleaseSceneEditing() {
  host.createMode.End();
  host.modifyPanel.Close();
}

void HostApplication::ResumeSceneEditing() {
  // The open tab tells whether the panel is wanted, so nothing has to be remembered from
  // ReleaseSceneEditing.
  if (commandPanel.Tab() == AppTab::kModify) host.OpenModifyPanel();
}

void HostApplication::SceneChanged() {
  UpdateTitle();
  SelectionChanged();
}

// The modify panel follows the new selection before the command panel is refreshed, and the
// viewports are drawn last, when both are up to date.
void HostApplication::SelectionChanged() {
  history.NoteSelection(host.scene);
  host.modifyPanel.FollowSelection();
  commandPanel.Refresh();
  host.viewports.RedrawAll(host.scene.time);
}

// "C:\work\room.scn" gives "C:\work": the file name is cut off the end of the full path, then the
// separator. It is empty until the scene has a file.
std::string HostApplication::DocumentFolder() const {
  const std::string& path = document.Path();
  if (path.empty()) return "";
  std::string full = FullPath(path);
  return WithoutTrailingSeparators(full.substr(0, full.size() - FileNameOf(full).size()));
}

void HostApplication::ShowProblem(const std::string& problem) {
  // The prompt is set before the modal box opens, and it still shows the problem once the box is
  // closed.
  status.SetPrompt(problem);
  MessageBoxA(MainWindow(), problem.c_str(), kHostName, MB_OK | MB_ICONWARNING);
}
