// The host's custom controls: spinners, custom edit boxes and colour swatches.
//
// InitCustomControls registers the window classes "SpinnerControl", "CustEdit" and "ColorSwatch"
// as global classes, so that a dialog template of any module can hold them.
// Control interfaces are handles onto a control window: get one, use it, release it. A handle
// whose window is gone answers with zero values and changes nothing.
#pragma once

#include "export.h"
#include "types.h"

// Sent to the control's parent dialog. wParam: MAKEWPARAM(control id, 1 while the user drags);
// lParam: the control's own interface (an ISpinnerControl* or IColorSwatch*), valid during the
// send.
const UINT CC_SPINNER_CHANGE = WM_USER + 600;  // 1624
const UINT CC_COLOR_CHANGE = WM_USER + 603;    // 1627

HOSTSDK_API void InitCustomControls(HINSTANCE instance);

// How a spinner's linked edit box reads what the user types.
enum EditSpinnerType {
  EDITTYPE_INT = 1,
  EDITTYPE_FLOAT = 2,
  EDITTYPE_POS_INT = 3,  // integers from 0 up
  EDITTYPE_POS_FLOAT = 4,
};

// A spinner holds one value between its limits; an integer spinner (linked with an integer edit
// type) holds whole numbers. Every value set is clamped to the limits. A change by the user (the
// arrows, a vertical drag, typing into the linked edit box) or by SetValue(v, TRUE) sends
// CC_SPINNER_CHANGE; SetValue(v, FALSE) does not.
class ISpinnerControl {
 public:
  // The stand-in host records the integer form with integer numbers, the float form with %g.
  virtual void SetLimits(int minimum, int maximum, int limitCurrent = TRUE) = 0;
  virtual void SetLimits(float minimum, float maximum, int limitCurrent = TRUE) = 0;
  virtual void SetScale(float valuePerStep) = 0;  // change per arrow click and per drag pixel
  virtual void SetValue(int value, int notify) = 0;
  virtual void SetValue(float value, int notify) = 0;
  virtual int GetIVal() = 0;  // rounded to the nearest integer
  virtual float GetFVal() = 0;
  virtual void LinkToEdit(HWND edit, EditSpinnerType type) = 0;
  virtual HWND GetHwnd() = 0;

 protected:
  ~ISpinnerControl() {}
};

// Null when the window is not a spinner.
HOSTSDK_API ISpinnerControl* GetISpinner(HWND control);
HOSTSDK_API void ReleaseISpinner(ISpinnerControl* spinner);

// A colour swatch shows a colour; a click opens the system colour picker, a modal dialog owned by
// the swatch's top-level window and titled with the swatch's name. A colour picked there that
// differs from the one shown sends CC_COLOR_CHANGE to the swatch's parent dialog.
class IColorSwatch {
 public:
  virtual COLORREF GetColor() = 0;
  virtual void SetColor(COLORREF color, int notify = FALSE) = 0;
  virtual HWND GetHwnd() = 0;

 protected:
  ~IColorSwatch() {}
};

// Binds a swatch control: shows `colour` and takes `name` as the picker's title.
// Null when the window is not a colour swatch.
HOSTSDK_API IColorSwatch* GetIColorSwatch(HWND control, COLORREF color, const char* name);
HOSTSDK_API void ReleaseIColorSwatch(IColorSwatch* swatch);

// Moves `window` so that it is centred over `parent` (over the screen when parent is null).
HOSTSDK_API void CenterWindow(HWND window, HWND parent);
