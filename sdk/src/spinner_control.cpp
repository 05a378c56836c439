// "SpinnerControl": a value between limits, changed by its two arrows, by a vertical drag, or by
// typing into a linked edit box.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "call_record.h"
#include "controls_internal.h"
#include "hostsdk/custom_controls.h"

namespace {
const char kSpinnerClass[] = "SpinnerControl";
// Property on a linked edit box that holds the window handle of its spinner.
const char kLinkedSpinnerProperty[] = "HostSpinner";
// Holds the box's original window procedure; its presence also marks the box as already
// subclassed.
const char kEditProcProperty[] = "HostSpinnerEditProc";
const int kDragThresholdPixels = 2;

ATOM spinnerAtom = 0;

// The interface handed to the parent with CC_SPINNER_CHANGE, and the handles GetISpinner makes.
// Every call looks the spinner up through its window, so a handle outlives its window safely.
class SpinnerHandle final : public ISpinnerControl {
 public:
  SpinnerHandle(HWND spinnerWindow, bool heldByControl)
      : window(spinnerWindow), ownedByControl(heldByControl) {}
  void SetLimits(int minimum, int maximum, int limitCurrent) override;
  void SetLimits(float minimum, float maximum, int limitCurrent) override;
  void SetScale(float valuePerStep) override;
  void SetValue(int value, int notify) override;
  void SetValue(float value, int notify) override;
  int GetIVal() override;
  float GetFVal() override;
  void LinkToEdit(HWND edit, EditSpinnerType type) override;
  HWND GetHwnd() override { return window; }
  // The control's own handle, sent with CC_SPINNER_CHANGE, is not released by ReleaseISpinner.
  bool IsOwnedByControl() const { return ownedByControl; }

 private:
  void ApplyLimits(float minimum, float maximum, int limitCurrent);
  HWND window;
  bool ownedByControl;
};

// One for each spinner window, made in WM_NCCREATE, deleted in WM_NCDESTROY and reached through
// the window's extra bytes.
struct SpinnerState {
  explicit SpinnerState(HWND spinnerWindow) : ownHandle(spinnerWindow, true) {}
  float value = 0.0f;
  float minimum = 0.0f;
  float maximum = 100.0f;
  float scale = 1.0f;
  bool integer = false;
  HWND linkedEdit = nullptr;
  EditSpinnerType editType = EDITTYPE_FLOAT;
  // Mouse tracking while the left button is down.
  bool buttonDown = false;
  bool dragging = false;
  int pressY = 0;
  float pressValue = 0.0f;
  SpinnerHandle ownHandle;
};

// Null for a window that is gone, of another class or without state, so callers must test the
// result before using it. The class check comes before the read because another class's extra
// bytes would not hold this pointer.
SpinnerState* StateOf(HWND window) {
  if (!window || !IsWindow(window) || GetClassWord(window, GCW_ATOM) != spinnerAtom) return nullptr;
  return reinterpret_cast<SpinnerState*>(GetWindowLongPtrA(window, 0));
}

float Clamp(const SpinnerState& state, float value) {
  // Rounds halves upward before the limits apply: 2.5 becomes 3 and -2.5 becomes -2.
  if (state.integer) value = std::floor(value + 0.5f);
  if (value < state.minimum) value = state.minimum;
  if (value > state.maximum) value = state.maximum;
  return value;
}

// Integers as "%d"; floats with up to three decimals and at least one ("14.1", "0.0").
void FormatValue(const SpinnerState& state, char* text, int textSize) {
  if (state.integer) {
    snprintf(text, textSize, "%d", (int)std::lround(state.value));
    return;
  }
  snprintf(text, textSize, "%.3f", state.value);
  // Strips zeros from the right but keeps one digit after the point: "14.100" becomes "14.1" and
  // "2.000" becomes "2.0".
  char* end = text + strlen(text) - 1;
  while (end > text && *end == '0' && end[-1] != '.') *end-- = 0;
}

void ShowValueInEdit(const SpinnerState& state) {
  if (!state.linkedEdit || !IsWindow(state.linkedEdit)) return;
  char text[64];
  FormatValue(state, text, sizeof(text));
  SetWindowTextA(state.linkedEdit, text);
}

// The parent gets the control id in the low word, the drag flag in the high word, and the
// spinner's own handle as lParam. That handle lives inside the spinner's state, so it must not be
// kept beyond the window.
void SendChange(HWND window, SpinnerState& state, bool dragging) {
  HWND parent = GetParent(window);
  if (!parent) return;
  SendMessageA(parent, CC_SPINNER_CHANGE, MAKEWPARAM(ControlId(window), dragging ? 1 : 0),
               reinterpret_cast<LPARAM>(static_cast<ISpinnerControl*>(&state.ownHandle)));
}

// Sets the clamped value and shows it. A change by the user notifies only when the value moved;
// a program's SetValue(v, TRUE) notifies always.
void ChangeValue(HWND window, SpinnerState& state, float requested, bool notifyAlways,
                 bool notifyIfChanged, bool dragging) {
  float clamped = Clamp(state, requested);
  // Compared after clamping, so pushing on against a limit does not notify.
  bool changed = clamped != state.value;
  state.value = clamped;
  ShowValueInEdit(state);
  InvalidateRect(window, nullptr, FALSE);
  // Sent last: the parent's handler can read the new value at once, and `state` isn't touched here
  // after it has run.
  if (notifyAlways || (notifyIfChanged && changed)) SendChange(window, state, dragging);
}

// Reads what the user typed into the linked edit box. False when it is not a number of the edit
// type (then the edit box shows the spinner's value again).
bool ParseEditText(const SpinnerState& state, const char* text, float& value) {
  while (*text == ' ') text++;
  if (!*text) return false;
  char* end = nullptr;
  bool integerType = state.editType == EDITTYPE_INT || state.editType == EDITTYPE_POS_INT;
  // Both functions stop at the first character that doesn't fit. "3.7" in an integer box leaves
  // ".7" and is refused below, and text with no number at all leaves `end` at its start.
  double parsed = integerType ? (double)strtol(text, &end, 10) : strtod(text, &end);
  while (end && *end == ' ') end++;
  if (!end || *end) return false;
  bool positiveType = state.editType == EDITTYPE_POS_INT || state.editType == EDITTYPE_POS_FLOAT;
  if (positiveType && parsed < 0.0) return false;
  value = (float)parsed;
  return true;
}

void CommitEditText(HWND edit) {
  HWND spinner = static_cast<HWND>(GetPropA(edit, kLinkedSpinnerProperty));
  SpinnerState* state = StateOf(spinner);
  // A spinner linked to another box since then no longer listens to this one.
  if (!state || state->linkedEdit != edit) return;
  char text[64] = "";
  GetWindowTextA(edit, text, sizeof(text));
  float typed;
  if (!ParseEditText(*state, text, typed)) {
    ShowValueInEdit(*state);
    return;
  }
  // Typing 250 with limits 0 and 100 stores 100 and rewrites the box to match; the parent hears of
  // it only if the value was not 100 already.
  ChangeValue(spinner, *state, typed, false, true, false);
}

// Subclass procedure of a linked edit box: Enter and leaving the box take the typed value.
LRESULT CALLBACK LinkedEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC original = reinterpret_cast<WNDPROC>(GetPropA(edit, kEditProcProperty));
  switch (message) {
    case WM_GETDLGCODE: {
      LRESULT code = CallWindowProcA(original, edit, message, wParam, lParam);
      MSG* keyMessage = reinterpret_cast<MSG*>(lParam);
      // Claims Enter from the dialog, which would otherwise press its default button; Tab and
      // Escape keep their dialog meaning.
      if (keyMessage && keyMessage->message == WM_KEYDOWN && keyMessage->wParam == VK_RETURN)
        code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_CHAR:
      if (wParam == VK_RETURN) {
        CommitEditText(edit);
        return 0;
      }
      break;
    case WM_KILLFOCUS: CommitEditText(edit); break;
    case WM_NCDESTROY:
      // Last message for the box: the properties must go before the window does, and the local
      // `original` still reaches the old procedure after its property is removed.
      SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
      RemovePropA(edit, kLinkedSpinnerProperty);
      RemovePropA(edit, kEditProcProperty);
      return CallWindowProcA(original, edit, message, wParam, lParam);
  }
  return CallWindowProcA(original, edit, message, wParam, lParam);
}

void LinkEdit(HWND spinner, SpinnerState& state, HWND edit, EditSpinnerType type) {
  state.editType = type;
  state.integer = type == EDITTYPE_INT || type == EDITTYPE_POS_INT;
  state.value = Clamp(state, state.value);
  if (!edit || !IsWindow(edit)) return;
  // Subclasses a box only once. A second time would save LinkedEditProc as the original, and it
  // would then call itself without end.
  if (!GetPropA(edit, kEditProcProperty)) {
    LONG_PTR original =
        SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LinkedEditProc));
    SetPropA(edit, kEditProcProperty, reinterpret_cast<HANDLE>(original));
  }
  SetPropA(edit, kLinkedSpinnerProperty, spinner);
  state.linkedEdit = edit;
  ShowValueInEdit(state);
}

void Paint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  RECT upper = client, lower = client;
  // An odd row goes to the lower arrow: height 21 gives 10 and 11. OnButtonDown splits the height
  // the same way.
  upper.bottom = client.top + (client.bottom - client.top) / 2;
  lower.top = upper.bottom;
  DrawFrameControl(dc, &upper, DFC_SCROLL, DFCS_SCROLLUP);
  DrawFrameControl(dc, &lower, DFC_SCROLL, DFCS_SCROLLDOWN);
  EndPaint(window, &paint);
}

void OnButtonDown(HWND window, SpinnerState& state, int y) {
  SetCapture(window);
  state.buttonDown = true;
  state.dragging = false;
  state.pressY = y;
  // Taken before the step below, so a drag replaces the click's step: from 10 with scale 1, the
  // upper arrow gives 11, and dragging 5 pixels up gives 15, not 16.
  state.pressValue = state.value;
  RECT client;
  GetClientRect(window, &client);
  bool upperArrow = y < (client.bottom - client.top) / 2;
  float step = upperArrow ? state.scale : -state.scale;
  ChangeValue(window, state, state.value + step, false, true, false);
}

void OnMouseMove(HWND window, SpinnerState& state, int y) {
  if (!state.buttonDown) return;
  int pixelsUp = state.pressY - y;
  // The threshold matters only until the drag begins; after that, returning to the press point
  // gives back the starting value.
  if (!state.dragging && std::abs(pixelsUp) < kDragThresholdPixels) return;
  state.dragging = true;
  // Computed from the press and not from the last move, so a limit does not shift the drag: from
  // 98 with scale 1 and a maximum of 100, 10 pixels up gives 100, and coming back to 1 pixel up
  // gives 99.
  ChangeValue(window, state, state.pressValue + pixelsUp * state.scale, false, true, true);
}

void OnButtonUp(SpinnerState& state) {
  if (!state.buttonDown) return;
  // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back into SpinnerProc; the nested
  // call then returns at the check above.
  state.buttonDown = false;
  state.dragging = false;
  ReleaseCapture();
}

LRESULT CALLBACK SpinnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      SpinnerState* state = new (std::nothrow) SpinnerState(window);
      if (!state) return FALSE;
      SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(state));
      break;
    }
    case WM_NCDESTROY: {
      delete StateOf(window);
      // With the slot cleared, StateOf gives null from here on, so calls through a remaining
      // handle find no state.
      SetWindowLongPtrA(window, 0, 0);
      break;
    }
    case WM_PAINT: Paint(window); return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: {
      SpinnerState* state = StateOf(window);
      if (!state) break;
      // Signed, since a captured pointer can be above the window: 0xFFFB is -5.
      int y = (short)HIWORD(lParam);
      if (message == WM_LBUTTONDOWN) OnButtonDown(window, *state, y);
      if (message == WM_MOUSEMOVE) OnMouseMove(window, *state, y);
      if (message == WM_LBUTTONUP || message == WM_CAPTURECHANGED) OnButtonUp(*state);
      return 0;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// The integer form is recorded with integer numbers ("max=1000000"), the float form with %g
// ("max=1e+06"), so that a record tells the two apart.
void SpinnerHandle::SetLimits(int minimum, int maximum, int limitCurrent) {
  RecordCall("Spinner.SetLimits", "id=%d min=%d max=%d limitCurrent=%d", ControlId(window), minimum,
             maximum, limitCurrent);
  ApplyLimits((float)minimum, (float)maximum, limitCurrent);
}

void SpinnerHandle::SetLimits(float minimum, float maximum, int limitCurrent) {
  RecordCall("Spinner.SetLimits", "id=%d min=%g max=%g limitCurrent=%d", ControlId(window), minimum,
             maximum, limitCurrent);
  ApplyLimits(minimum, maximum, limitCurrent);
}

void SpinnerHandle::ApplyLimits(float minimum, float maximum, int limitCurrent) {
  SpinnerState* state = StateOf(window);
  if (!state) return;
  // Swapped limits are put in order: (100, 0) becomes 0 to 100. Without limitCurrent the value may
  // lie outside them until the next change.
  state->minimum = minimum < maximum ? minimum : maximum;
  state->maximum = minimum < maximum ? maximum : minimum;
  if (limitCurrent) ChangeValue(window, *state, state->value, false, false, false);
}

void SpinnerHandle::SetScale(float valuePerStep) {
  RecordCall("Spinner.SetScale", "id=%d scale=%g", ControlId(window), valuePerStep);
  SpinnerState* state = StateOf(window);
  if (state) state->scale = valuePerStep;
}

// Goes through float, which holds whole numbers exactly up to 16,777,216.
void SpinnerHandle::SetValue(int value, int notify) { SetValue((float)value, notify); }

void SpinnerHandle::SetValue(float value, int notify) {
  RecordCall("Spinner.SetValue", "id=%d value=%g notify=%d", ControlId(window), value, notify);
  SpinnerState* state = StateOf(window);
  if (state) ChangeValue(window, *state, value, notify != 0, false, false);
}

int SpinnerHandle::GetIVal() {
  SpinnerState* state = StateOf(window);
  return state ? (int)std::lround(state->value) : 0;
}

float SpinnerHandle::GetFVal() {
  SpinnerState* state = StateOf(window);
  return state ? state->value : 0.0f;
}

void SpinnerHandle::LinkToEdit(HWND edit, EditSpinnerType type) {
  RecordCall("Spinner.LinkToEdit", "id=%d edit=%d type=%d", ControlId(window), ControlId(edit),
             (int)type);
  SpinnerState* state = StateOf(window);
  if (state) LinkEdit(window, *state, edit, type);
}
}  // namespace

bool RegisterSpinnerClass(HINSTANCE instance) {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = SpinnerProc;
  windowClass.cbWndExtra = sizeof(SpinnerState*);
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_SIZENS);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kSpinnerClass;
  spinnerAtom = RegisterClassExA(&windowClass);
  return spinnerAtom != 0;
}

// Each call makes a new handle that the caller must give back to ReleaseISpinner; null when the
// window is no spinner or memory is short.
ISpinnerControl* GetISpinner(HWND control) {
  RecordCall("GetISpinner", "id=%d", ControlId(control));
  if (!StateOf(control)) return nullptr;
  return new (std::nothrow) SpinnerHandle(control, false);
}

void ReleaseISpinner(ISpinnerControl* spinner) {
  if (!spinner) return;
  RecordCall("ReleaseISpinner", "id=%d", ControlId(spinner->GetHwnd()));
  SpinnerHandle* handle = static_cast<SpinnerHandle*>(spinner);
  // A control's own handle is a member of its SpinnerState, never a separate allocation, so it
  // must not be deleted here.
  if (!handle->IsOwnedByControl()) delete handle;
}
