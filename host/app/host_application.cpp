#include "app/host_application.h"

#include <cctype>

#include "app/app_file_dialogs.h"
#include "app/app_menu.h"
#include "files/file_names.h"
#include "viewport/viewport_navigation.h"

namespace {
const char kApplicationProperty[] = "HostApplication";
const char kReadyPrompt[] =
    "Click or drag to select (Ctrl: crossing); wheel zooms, middle button pans";
// The application's window on a screen that has room for it; the host's own size otherwise.
const int kWindowWidth = 1200;
const int kWindowHeight = 900;

// Keys typed into a text box or a list are the control's, not the menu's: edit boxes (the
// rollups' custom ones too) and lists say so when asked what keys they take.
bool TakesTyping(HWND window) {
  if (!window) return false;
  LRESULT code = SendMessageA(window, WM_GETDLGCODE, 0, 0);
  return (code & (DLGC_HASSETSEL | DLGC_WANTCHARS)) != 0;
}

HostNode* SelectedEditableMesh(Scene& scene) {
  if (scene.Selection().size() != 1) return nullptr;
  HostNode* node = scene.Selection()[0];
  Object* object = node->GetObjectRef();
  return object && object->ClassID() == triObjectClassID ? node : nullptr;
}
}  // namespace

std::string AppWindowTitle(const std::string& sceneTitle) { return sceneTitle + " - " + kHostName; }

HostApplication::HostApplication(Host& runningHost)
    : host(runningHost),
      status(runningHost.windows.Main()),
      commandPanel(runningHost, runningHost.windows.Main()),
      document(runningHost),
      log(runningHost.recorder, runningHost.scriptWindows) {
  HWND main = MainWindow();
  SetPropA(main, kApplicationProperty, reinterpret_cast<HANDLE>(this));
  hostMainProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MainProc)));
  menu = CreateAppMenu();
  if (menu) SetMenu(main, menu);
  shortcuts = CreateAppAccelerators();
  host.ip.SetProgressDisplay(&status);
  hostSelectionChanged = host.viewports.selectionChanged;
  host.viewports.selectionChanged = [this] {
    if (hostSelectionChanged) hostSelectionChanged();
    commandPanel.Refresh();
  };
  if (GetSystemMetrics(SM_CXSCREEN) >= kWindowWidth &&
      GetSystemMetrics(SM_CYSCREEN) >= kWindowHeight)
    SetWindowPos(main, nullptr, 0, 0, kWindowWidth, kWindowHeight, SWP_NOMOVE | SWP_NOZORDER);
  Layout();
  status.SetPrompt(kReadyPrompt);
  for (const RefusedPlugin& refused : host.plugins.Refused())
    log.Add("-- " + refused.fileName + " was not loaded: " + refused.problem + "\n");
  UpdateTitle();
}

HostApplication::~HostApplication() {
  HWND main = MainWindow();
  host.ip.SetProgressDisplay(nullptr);
  host.viewports.selectionChanged = hostSelectionChanged;
  if (IsWindow(main)) {
    SetWindowLongPtrA(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hostMainProc));
    RemovePropA(main, kApplicationProperty);
    SetMenu(main, nullptr);
  }
  if (menu) DestroyMenu(menu);
  if (shortcuts) DestroyAcceleratorTable(shortcuts);
}

bool HostApplication::OpenStartFile(const std::string& path, std::string& problem) {
  if (HasExtension(path, ".obj")) {
    if (!document.Import(path, problem)) return false;
    SceneChanged();
    ZoomExtentsAll();
    return true;
  }
  ReleaseSceneEditing();
  SceneFileResult result = document.Open(path, problem);
  ResumeSceneEditing();
  SceneChanged();
  if (result == SceneFileResult::kNodesRefused) ShowProblem(problem);  // the rest did load
  return result == SceneFileResult::kOk || result == SceneFileResult::kNodesRefused;
}

void HostApplication::Show() {
  ShowWindow(MainWindow(), SW_SHOW);
  SetForegroundWindow(MainWindow());
  UpdateWindow(MainWindow());
}

int HostApplication::Run() {
  MSG message;
  while (!quit && GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (TranslateShortcut(message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}

bool HostApplication::TranslateShortcut(MSG& message) {
  if (!shortcuts || (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN))
    return false;
  HWND main = MainWindow();
  if (!message.hwnd || GetAncestor(message.hwnd, GA_ROOT) != main) return false;
  if (TakesTyping(message.hwnd)) return false;
  return TranslateAcceleratorA(main, shortcuts, &message) != 0;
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
      if (lParam == 0) {  // a menu item or a shortcut
        OnCommand(LOWORD(wParam));
        return 0;
      }
      break;
    case WM_SIZE: Layout(); return 0;
    case WM_MOUSEWHEEL: {
      // The wheel reaches the window with the focus; it zooms the viewport under the cursor.
      POINT cursor = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
      HWND under = host.viewports.WindowAt(cursor);
      return under ? SendMessageA(under, WM_MOUSEWHEEL, wParam, lParam) : 0;
    }
    case WM_CLOSE:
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
    case kCommandFileExit: SendMessageA(MainWindow(), WM_CLOSE, 0, 0); break;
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
      ShowVideoPostDialog(host, MainWindow(), videoPost, &status);
      break;
    case kCommandHelpAbout: ShowAbout(); break;
    default: break;
  }
}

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
  SetWindowTextA(MainWindow(), AppWindowTitle(document.Title()).c_str());
}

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
  if (!AskFileToSave(MainWindow(), AppFileKind::kScene, "Save Scene As", document.Path(), path))
    return false;
  return SaveScene(path);
}

bool HostApplication::SaveScene(const std::string& path) {
  std::string problem;
  if (document.SaveAs(path, problem) != SceneFileResult::kOk) {
    ShowProblem(problem);
    return false;
  }
  UpdateTitle();
  status.SetPrompt("Saved " + path);
  return true;
}

void HostApplication::NewScene() {
  if (!ConfirmDiscard()) return;
  ReleaseSceneEditing();
  document.New();
  ResumeSceneEditing();
  SceneChanged();
}

void HostApplication::AskAndOpenScene() {
  if (!ConfirmDiscard()) return;
  std::string path;
  if (AskFileToOpen(MainWindow(), AppFileKind::kScene, "Open Scene", path)) OpenScene(path);
}

bool HostApplication::OpenScene(const std::string& path) {
  ReleaseSceneEditing();
  std::string problem;
  SceneFileResult result = document.Open(path, problem);
  ResumeSceneEditing();
  SceneChanged();
  if (result != SceneFileResult::kOk) ShowProblem(problem);
  return result == SceneFileResult::kOk;
}

void HostApplication::AskAndImportObj(UpAxis up) {
  std::string path;
  // glTF files keep their own axes (Y up by the format's rule), so the Y-up import takes OBJ only.
  const char* title = up == UpAxis::kY ? "Import OBJ, Y Up" : "Import OBJ";
  AppFileKind kind = up == UpAxis::kY ? AppFileKind::kObj : AppFileKind::kMesh;
  if (AskFileToOpen(MainWindow(), kind, title, path)) ImportObj(path, up);
}

bool HostApplication::ImportObj(const std::string& path, UpAxis up) {
  std::string problem;
  if (!document.Import(path, problem, up)) {
    ShowProblem(problem);
    return false;
  }
  SceneChanged();
  return true;
}

void HostApplication::AskAndExportObj() {
  if (!SelectedEditableMesh(host.scene)) {
    ShowProblem("Select one editable mesh to export it as OBJ.");
    return;
  }
  std::string path;
  if (AskFileToSave(MainWindow(), AppFileKind::kObj, "Export OBJ", "", path)) ExportObj(path);
}

bool HostApplication::ExportObj(const std::string& path) {
  std::string problem;
  if (!document.Export(SelectedEditableMesh(host.scene), path, problem)) {
    ShowProblem(problem);
    return false;
  }
  status.SetPrompt("Exported " + path);
  return true;
}

void HostApplication::AskAndExportGltf() {
  std::string path;
  if (AskFileToSave(MainWindow(), AppFileKind::kGltf, "Export glTF", "", path)) ExportGltf(path);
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
  if (host.scene.Selection().empty()) return;
  // The modify panel lets go of the node it edits before the node goes.
  bool modifying = host.modifyPanel.IsOpen();
  host.modifyPanel.Close();
  while (!host.scene.Selection().empty()) host.scene.Selection()[0]->Delete(host.scene.time, 1);
  if (modifying) host.modifyPanel.Open();
  SceneChanged();
}

void HostApplication::FreezeSelection() {
  for (HostNode* node : host.scene.Selection()) node->SetFrozen(true);
  // A frozen object cannot be picked, so it does not stay selected either.
  host.scene.ClearSelection();
  SelectionChanged();
}

void HostApplication::UnfreezeAll() {
  for (HostNode* node : host.scene.Nodes()) node->SetFrozen(false);
  SceneChanged();
}

void HostApplication::SelectAll(bool select) {
  host.scene.ClearSelection();
  if (select)
    for (HostNode* node : host.scene.Nodes())
      if (!node->IsFrozen()) host.scene.Select(node);
  SelectionChanged();
}

void HostApplication::ToggleGridSnap() {
  gridSnap = !gridSnap;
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
  host.viewports.RedrawAll(host.scene.time);
}

void HostApplication::OpenEditor() {
  scriptsOpened++;
  host.scriptWindows.OpenEditor(EditorTitle("Script" + std::to_string(scriptsOpened) + ".ms"));
}

void HostApplication::ShowAbout() {
  std::string text =
      std::string(kHostName) +
      "\n\nThe Vornak plug-ins in a stand-in for their 3D host (release 3).\n\nLoaded:";
  for (const LoadedPlugin& plugin : host.plugins.Loaded()) text += "\n  " + plugin.fileName;
  if (host.plugins.Loaded().empty()) text += " none";
  for (const RefusedPlugin& refused : host.plugins.Refused())
    text += "\nNot loaded: " + refused.fileName + " (" + refused.problem + ")";
  MessageBoxA(MainWindow(), text.c_str(), ("About " + std::string(kHostName)).c_str(),
              MB_OK | MB_ICONINFORMATION);
}

void HostApplication::ReleaseSceneEditing() {
  host.createMode.End();
  host.modifyPanel.Close();
}

void HostApplication::ResumeSceneEditing() {
  if (commandPanel.Tab() == AppTab::kModify) host.OpenModifyPanel();
}

void HostApplication::SceneChanged() {
  UpdateTitle();
  SelectionChanged();
}

void HostApplication::SelectionChanged() {
  host.modifyPanel.FollowSelection();
  commandPanel.Refresh();
  host.viewports.RedrawAll(host.scene.time);
}

void HostApplication::ShowProblem(const std::string& problem) {
  status.SetPrompt(problem);
  MessageBoxA(MainWindow(), problem.c_str(), kHostName, MB_OK | MB_ICONWARNING);
}
