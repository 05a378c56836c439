// "ColorSwatch": shows a colour; a click opens the system colour picker.
#include <windows.h>

#include <commdlg.h>

#include <new>

#include "call_record.h"
#include "controls_internal.h"
#include "hostsdk/custom_controls.h"

namespace {
const char kSwatchClass[] = "ColorSwatch";
const int kNameSize = 128;

ATOM swatchAtom = 0;
COLORREF customColors[16];

class SwatchHandle final : public IColorSwatch {
 public:
  SwatchHandle(HWND swatchWindow, bool heldByControl)
      : window(swatchWindow), ownedByControl(heldByControl) {}
  COLORREF GetColor() override;
  void SetColor(COLORREF color, int notify) override;
  HWND GetHwnd() override { return window; }
  bool IsOwnedByControl() const { return ownedByControl; }

 private:
  HWND window;
  bool ownedByControl;
};

struct SwatchState {
  explicit SwatchState(HWND swatchWindow) : ownHandle(swatchWindow, true) {}
  COLORREF color = RGB(0, 0, 0);
  char name[kNameSize] = "";
  SwatchHandle ownHandle;
};

SwatchState* StateOf(HWND window) {
  if (!window || !IsWindow(window) || GetClassWord(window, GCW_ATOM) != swatchAtom) return nullptr;
  return reinterpret_cast<SwatchState*>(GetWindowLongPtrA(window, 0));
}

void SendChange(HWND window, SwatchState& state) {
  HWND parent = GetParent(window);
  if (!parent) return;
  SendMessageA(parent, CC_COLOR_CHANGE, MAKEWPARAM(ControlId(window), 0),
               reinterpret_cast<LPARAM>(static_cast<IColorSwatch*>(&state.ownHandle)));
}

// Gives the picker the swatch's name as its title.
UINT_PTR CALLBACK PickerHook(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    const CHOOSECOLORA* choice = reinterpret_cast<const CHOOSECOLORA*>(lParam);
    const SwatchState* state = reinterpret_cast<const SwatchState*>(choice->lCustData);
    if (state && state->name[0]) SetWindowTextA(dialog, state->name);
  }
  return 0;
}

// The system's colour picker, from comdlg32 loaded for the call. Linked, comdlg32 would be loaded
// into every program that loads the SDK, about 10 ms of each command-line run under Wine, for a
// dialog it never shows. Loaded from the system folder only, never from the program's own.
bool ChooseSystemColor(CHOOSECOLORA& choice) {
  typedef BOOL(WINAPI * ChooseColorFunction)(CHOOSECOLORA*);
  HMODULE dialogs = LoadLibraryExW(L"comdlg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!dialogs) return false;
  ChooseColorFunction choose = reinterpret_cast<ChooseColorFunction>(
      reinterpret_cast<void*>(GetProcAddress(dialogs, "ChooseColorA")));
  bool chosen = choose && choose(&choice);
  FreeLibrary(dialogs);
  return chosen;
}

// The picker is owned by the swatch's dialog, and so by its top-level window (the host's main
// window for a rollup in the command panel). Only a colour that differs from the one shown is a
// change.
void PickColor(HWND window, SwatchState& state) {
  CHOOSECOLORA choice = {};
  choice.lStructSize = sizeof(choice);
  choice.hwndOwner = GetParent(window);
  choice.rgbResult = state.color;
  choice.lpCustColors = customColors;
  choice.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK;
  choice.lpfnHook = PickerHook;
  choice.lCustData = reinterpret_cast<LPARAM>(&state);
  if (!ChooseSystemColor(choice)) return;
  // The window may be gone once the modal picker returns.
  SwatchState* current = StateOf(window);
  if (!current || current->color == choice.rgbResult) return;
  current->color = choice.rgbResult;
  InvalidateRect(window, nullptr, TRUE);
  SendChange(window, *current);
}

void Paint(HWND window, const SwatchState& state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  DrawEdge(dc, &client, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  HBRUSH brush = CreateSolidBrush(state.color);
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  EndPaint(window, &paint);
}

LRESULT CALLBACK SwatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      SwatchState* state = new (std::nothrow) SwatchState(window);
      if (!state) return FALSE;
      SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(state));
      break;
    }
    case WM_NCDESTROY:
      delete StateOf(window);
      SetWindowLongPtrA(window, 0, 0);
      break;
    case WM_PAINT: {
      SwatchState* state = StateOf(window);
      if (!state) break;
      Paint(window, *state);
      return 0;
    }
    case WM_LBUTTONUP: {
      SwatchState* state = StateOf(window);
      if (state) PickColor(window, *state);
      return 0;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

COLORREF SwatchHandle::GetColor() {
  SwatchState* state = StateOf(window);
  return state ? state->color : 0;
}

void SwatchHandle::SetColor(COLORREF color, int notify) {
  RecordCall("Swatch.SetColor", "id=%d colour=0x%06lx notify=%d", ControlId(window), color, notify);
  SwatchState* state = StateOf(window);
  if (!state) return;
  state->color = color;
  InvalidateRect(window, nullptr, TRUE);
  if (notify) SendChange(window, *state);
}
}  // namespace

bool RegisterColorSwatchClass(HINSTANCE instance) {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = SwatchProc;
  windowClass.cbWndExtra = sizeof(SwatchState*);
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kSwatchClass;
  swatchAtom = RegisterClassExA(&windowClass);
  return swatchAtom != 0;
}

IColorSwatch* GetIColorSwatch(HWND control, COLORREF color, const char* name) {
  RecordCall("GetIColorSwatch", "id=%d colour=0x%06lx name=%s", ControlId(control), color,
             name ? name : "");
  SwatchState* state = StateOf(control);
  if (!state) return nullptr;
  SwatchHandle* handle = new (std::nothrow) SwatchHandle(control, false);
  if (!handle) return nullptr;
  state->color = color;
  lstrcpynA(state->name, name ? name : "", kNameSize);
  InvalidateRect(control, nullptr, TRUE);
  return handle;
}

void ReleaseIColorSwatch(IColorSwatch* swatch) {
  if (!swatch) return;
  RecordCall("ReleaseIColorSwatch", "id=%d", ControlId(swatch->GetHwnd()));
  SwatchHandle* handle = static_cast<SwatchHandle*>(swatch);
  if (!handle->IsOwnedByControl()) delete handle;
}
