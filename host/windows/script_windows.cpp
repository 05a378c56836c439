#include "windows/script_windows.h"

#include <algorithm>

#include "windows/host_resources.h"
#include "windows/host_windows.h"

namespace {
const char kEditorClass[] = "HostScriptEditor";
const char kEditorTitleSuffix[] = " - MAXScript";
const int kEditorTextId = 100;

// Where script windows open: the Listener below the viewports' usual place, each new Editor
// over the views (of the owner's view panel, where it has one), a little below and right of the
// one before, so that none covers the command panel.
const int kListenerLeft = 40;
const int kListenerTop = 560;
const int kEditorLeft = 60;
const int kEditorTop = 60;
const int kEditorWidth = 560;
const int kEditorHeight = 400;
const int kEditorStagger = 30;
const int kEditorMargin = 20;  // pixels between a new Editor and the view panel's sides

// The screen rectangle of a new Editor, the `index`th opened: inside the owner's view panel when
// it has one large enough, else at the usual place.
RECT EditorPlace(HWND owner, int index) {
  int offset = (index % 8) * kEditorStagger;
  RECT place = {kEditorLeft + offset, kEditorTop + offset, kEditorLeft + offset + kEditorWidth,
                kEditorTop + offset + kEditorHeight};
  HWND viewPanel = owner ? FindWindowExA(owner, nullptr, "ViewPanel", nullptr) : nullptr;
  RECT panel;
  if (!viewPanel || !GetWindowRect(viewPanel, &panel)) return place;
  int width = std::min(kEditorWidth, (int)(panel.right - panel.left) - 2 * kEditorMargin);
  int height = std::min(kEditorHeight, (int)(panel.bottom - panel.top) - 2 * kEditorMargin);
  if (width <= 0 || height <= 0) return place;
  // The stagger wraps within the panel's room.
  int room =
      std::min((int)(panel.right - panel.left) - width, (int)(panel.bottom - panel.top) - height) -
      2 * kEditorMargin;
  int step = room > 0 ? offset % (room + 1) : 0;
  place.left = panel.left + kEditorMargin + step;
  place.top = panel.top + kEditorMargin + step;
  place.right = place.left + width;
  place.bottom = place.top + height;
  return place;
}

void RegisterEditorClass(WNDPROC proc) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  if (GetClassInfoExA(instance, kEditorClass, &windowClass)) return;
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = proc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = kEditorClass;
  RegisterClassExA(&windowClass);
}

// Lets the text control fill the window's client area.
void FillClientWith(HWND window, HWND text) {
  RECT client;
  if (text && GetClientRect(window, &client))
    MoveWindow(text, 0, 0, client.right, client.bottom, TRUE);
}
}  // namespace

std::string EditorTitle(const std::string& scriptName) { return scriptName + kEditorTitleSuffix; }

ScriptWindows::~ScriptWindows() {
  CloseListener();
  std::vector<HWND> open = editors;  // each destruction drops its window from the list
  for (HWND editor : open) DestroyWindow(editor);
}

HWND ScriptWindows::OpenListener() {
  if (listener) {
    if (IsIconic(listener)) ShowWindow(listener, SW_SHOWNOACTIVATE);
    // Topmost or not, at the top of its band.
    bool topmost = (GetWindowLongA(listener, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    if (topmost)
      SetWindowPos(listener, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    else
      RaiseWindow(listener);
    return listener;
  }
  HWND dialog =
      CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_HOST_SCRIPT_LISTENER),
                         Owner(), ListenerProc, reinterpret_cast<LPARAM>(this));
  if (!dialog) return nullptr;
  listener = dialog;
  SetWindowPos(dialog, nullptr, kListenerLeft, kListenerTop, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(dialog, SW_SHOWNOACTIVATE);
  if (Owner()) KeepOwnedWindowsInFront(Owner());
  UpdateWindow(dialog);
  return dialog;
}

void ScriptWindows::CloseListener() {
  if (listener) DestroyWindow(listener);
}

HWND ScriptWindows::OpenEditor(const std::string& title) {
  RegisterEditorClass(EditorProc);
  RECT place = EditorPlace(Owner(), editorsOpened);
  HWND editor =
      CreateWindowExA(0, kEditorClass, title.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                      place.left, place.top, place.right - place.left, place.bottom - place.top,
                      Owner(), nullptr, GetModuleHandleA(nullptr), this);
  if (!editor) return nullptr;
  editors.push_back(editor);
  editorsOpened++;
  SetDlgItemTextA(editor, kEditorTextId, ("-- " + title + "\r\n").c_str());
  ShowWindow(editor, SW_SHOWNOACTIVATE);
  if (Owner()) KeepOwnedWindowsInFront(Owner());
  UpdateWindow(editor);
  return editor;
}

bool ScriptWindows::CloseEditor(HWND editor) {
  if (std::find(editors.begin(), editors.end(), editor) == editors.end()) return false;
  DestroyWindow(editor);
  return true;
}

void ScriptWindows::Forget(HWND window) {
  if (window == listener) listener = nullptr;
  editors.erase(std::remove(editors.begin(), editors.end(), window), editors.end());
}

INT_PTR CALLBACK ScriptWindows::ListenerProc(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      SetDlgItemTextA(dialog, IDC_HOST_LISTENER_TEXT, "Welcome to MAXScript.\r\n");
      return FALSE;  // no focus: the Listener opens without taking activation
    case WM_SIZE: FillClientWith(dialog, GetDlgItem(dialog, IDC_HOST_LISTENER_TEXT)); return TRUE;
    case WM_GETMINMAXINFO: LetWindowTakeAnySize(reinterpret_cast<MINMAXINFO*>(lParam)); return TRUE;
    case WM_CLOSE: DestroyWindow(dialog); return TRUE;
    case WM_DESTROY: {
      ScriptWindows* owner = reinterpret_cast<ScriptWindows*>(GetWindowLongPtrA(dialog, DWLP_USER));
      if (owner) owner->Forget(dialog);
      return TRUE;
    }
    default:  // Escape and Enter do not close the Listener; its close box does
      return FALSE;
  }
}

LRESULT CALLBACK ScriptWindows::EditorProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      const CREATESTRUCTA* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      SetWindowLongPtrA(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
      break;
    }
    case WM_CREATE: {
      HWND text = CreateWindowExA(
          0, "EDIT", "",
          WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 0, 0,
          10, 10, window, reinterpret_cast<HMENU>(kEditorTextId), GetModuleHandleA(nullptr),
          nullptr);
      if (text)
        SendMessageA(text, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                     0);
      return 0;
    }
    case WM_SIZE: FillClientWith(window, GetDlgItem(window, kEditorTextId)); return 0;
    case WM_GETMINMAXINFO: LetWindowTakeAnySize(reinterpret_cast<MINMAXINFO*>(lParam)); return 0;
    case WM_DESTROY: {
      ScriptWindows* owner =
          reinterpret_cast<ScriptWindows*>(GetWindowLongPtrA(window, GWLP_USERDATA));
      if (owner) owner->Forget(window);
      return 0;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
