// The parameter rollup of DummyHelper: one dialog that all objects of the class share, opened
// and passed on by BeginEditParams and EndEditParams, with its dialog procedure.
#include "dummy_helper.h"
#include "hostsdk/custom_controls.h"
#include "hostsdk/interface.h"
#include "module.h"
#include "resource.h"

namespace {
const char* const kCubeItem = "Cube";      // combo box item 0: objectType 0
const char* const kSphereItem = "Sphere";  // item 1: objectType 1
const char* const kColorPickerTitle = "New Bounding Object Color";
const int kLengthMinimum = 0;
const int kLengthMaximum = 1000000;
const float kLengthPerSpinnerStep = 1.0f;
const int kLargestColorByte = 255;
const double kComponentPerByte = 0.00392156862745098;  // 1 / 255 in double precision

DummyHelper* EditedObject(HWND rollup) {
  return reinterpret_cast<DummyHelper*>(GetWindowLongPtrA(rollup, GWLP_USERDATA));
}

void Attach(HWND rollup, DummyHelper* object) {
  SetWindowLongPtrA(rollup, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
}

void ShowCheck(HWND rollup, int checkBoxId, int state) {
  CheckDlgButton(rollup, checkBoxId, state ? BST_CHECKED : BST_UNCHECKED);
}

void SetUpSpinner(HWND rollup, int spinnerId, int editId, float value) {
  ISpinnerControl* spinner = GetISpinner(GetDlgItem(rollup, spinnerId));
  if (!spinner) return;
  spinner->SetLimits(kLengthMinimum, kLengthMaximum, FALSE);
  spinner->SetScale(kLengthPerSpinnerStep);
  spinner->SetValue(value, FALSE);
  spinner->LinkToEdit(GetDlgItem(rollup, editId), EDITTYPE_FLOAT);
  ReleaseISpinner(spinner);
}

void ShowSpinnerValue(HWND rollup, int spinnerId, float value) {
  ISpinnerControl* spinner = GetISpinner(GetDlgItem(rollup, spinnerId));
  if (!spinner) return;
  spinner->SetValue(value, FALSE);
  ReleaseISpinner(spinner);
}

// False, with `value` as it was, when the control is no spinner.
bool ReadSpinner(HWND rollup, int spinnerId, float& value) {
  ISpinnerControl* spinner = GetISpinner(GetDlgItem(rollup, spinnerId));
  if (!spinner) return false;
  value = spinner->GetFVal();
  ReleaseISpinner(spinner);
  return true;
}

// A colour component of 0..1 as a byte: truncated toward zero, then limited to 0..255 (a value
// that is no number shows as 0).
int ColorByte(float component) {
  double scaled = component * 255.0;
  if (!(scaled >= 0.0)) return 0;
  if (scaled >= kLargestColorByte) return kLargestColorByte;
  return (int)scaled;
}

COLORREF SwatchColorOf(const Point3& color) {
  return RGB(ColorByte(color.x), ColorByte(color.y), ColorByte(color.z));
}

Point3 ColorOfSwatch(COLORREF color) {
  return Point3((float)(GetRValue(color) * kComponentPerByte),
                (float)(GetGValue(color) * kComponentPerByte),
                (float)(GetBValue(color) * kComponentPerByte));
}

// WM_INITDIALOG: every control from the object.
void FillRollup(HWND rollup, const DummyHelper& object) {
  SendDlgItemMessageA(rollup, IDC_VERSION_LABEL, WM_SETTEXT, 0,
                      reinterpret_cast<LPARAM>(LoadModuleString(IDS_VERSION_LABEL)));
  ShowCheck(rollup, IDC_SHOW_BOUNDING_OBJECT, object.showBoundingObject);
  ShowCheck(rollup, IDC_SHOW_AXIS_TRIPOD, object.showAxisTripod);
  SetUpSpinner(rollup, IDC_EDGE_LENGTH_SPINNER, IDC_EDGE_LENGTH_EDIT, object.edgeLength);
  SetUpSpinner(rollup, IDC_AXIS_LENGTH_SPINNER, IDC_AXIS_LENGTH_EDIT, object.axisLength);
  SendDlgItemMessageA(rollup, IDC_OBJECT_TYPE, CB_ADDSTRING, 0,
                      reinterpret_cast<LPARAM>(kCubeItem));
  SendDlgItemMessageA(rollup, IDC_OBJECT_TYPE, CB_ADDSTRING, 0,
                      reinterpret_cast<LPARAM>(kSphereItem));
  SendDlgItemMessageA(rollup, IDC_OBJECT_TYPE, CB_SETCURSEL, (WPARAM)object.objectType, 0);
  IColorSwatch* swatch = GetIColorSwatch(GetDlgItem(rollup, IDC_OBJECT_COLOR),
                                         SwatchColorOf(object.objectColor), kColorPickerTitle);
  ReleaseIColorSwatch(swatch);
}

// WM_COMMAND from a control; `code` is its notification.
void OnControlCommand(HWND rollup, DummyHelper& object, int controlId, int code) {
  switch (controlId) {
    case IDC_SHOW_BOUNDING_OBJECT:
      object.showBoundingObject = IsDlgButtonChecked(rollup, IDC_SHOW_BOUNDING_OBJECT);
      object.NotifyAndRedraw();
      break;
    case IDC_OBJECT_TYPE:
      if (code == CBN_SELCHANGE)
        object.objectType = (int)SendDlgItemMessageA(rollup, IDC_OBJECT_TYPE, CB_GETCURSEL, 0, 0);
      // Every notification of the combo box, a selection change or not, sets the default.
      DummyHelper::defaultObjectType = object.objectType;
      object.NotifyAndRedraw();
      break;
    case IDC_SHOW_AXIS_TRIPOD:
      object.showAxisTripod = IsDlgButtonChecked(rollup, IDC_SHOW_AXIS_TRIPOD);
      object.NotifyAndRedraw();
      break;
    default: break;
  }
}

void OnSpinnerChange(DummyHelper& object, int spinnerId, ISpinnerControl* spinner) {
  if (!spinner) return;
  switch (spinnerId) {
    case IDC_EDGE_LENGTH_SPINNER: object.edgeLength = spinner->GetFVal(); break;
    case IDC_AXIS_LENGTH_SPINNER: object.axisLength = spinner->GetFVal(); break;
    default: return;
  }
  object.NotifyAndRedraw();
}

// The viewports show the new colour at their next redraw: a colour change alone neither
// notifies nor redraws (pinned by DummyHelperRollupTest.AColorPickedIsStoredWithoutARedraw).
void OnColorChange(DummyHelper& object, IColorSwatch* swatch) {
  if (!swatch) return;
  object.objectColor = ColorOfSwatch(swatch->GetColor());
  DummyHelper::defaultObjectColor = object.objectColor;
}
}  // namespace

INT_PTR CALLBACK DummyHelperDlgProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  DummyHelper* object = EditedObject(hWnd);
  if (!object && msg != WM_INITDIALOG) return FALSE;  // detached: the rollup waits
  switch (msg) {
    case WM_INITDIALOG: {
      object = reinterpret_cast<DummyHelper*>(lParam);
      Attach(hWnd, object);
      if (object) FillRollup(hWnd, *object);
      return FALSE;
    }
    case WM_COMMAND: OnControlCommand(hWnd, *object, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case CC_SPINNER_CHANGE:
      OnSpinnerChange(*object, LOWORD(wParam), reinterpret_cast<ISpinnerControl*>(lParam));
      return TRUE;
    case CC_COLOR_CHANGE:
      OnColorChange(*object, reinterpret_cast<IColorSwatch*>(lParam));
      return TRUE;
    default: return FALSE;
  }
}

HWND DummyHelper::rollupWindow = nullptr;
IObjParam* DummyHelper::hostInterface = nullptr;

DummyHelper* DummyHelper::RollupObject() {
  return rollupWindow ? EditedObject(rollupWindow) : nullptr;
}

void DummyHelper::BeginEditParams(IObjParam* ip, ULONG, Animatable*) {
  hostInterface = ip;
  if (!rollupWindow) {
    rollupWindow =
        ip->AddRollupPage(moduleInstance, MAKEINTRESOURCEA(IDD_DUMMY_PARAMS), DummyHelperDlgProc,
                          LoadModuleString(IDS_ROLLUP_TITLE), reinterpret_cast<LPARAM>(this), 0);
    if (rollupWindow) ip->RegisterDlgWnd(rollupWindow);
    return;
  }
  // The rollup stayed from the object before: it takes this object's box state and edge length,
  // and its other controls keep what they show until the user changes them.
  Attach(rollupWindow, this);
  ShowCheck(rollupWindow, IDC_SHOW_BOUNDING_OBJECT, showBoundingObject);
  ShowSpinnerValue(rollupWindow, IDC_EDGE_LENGTH_SPINNER, edgeLength);
}

void DummyHelper::EndEditParams(IObjParam* ip, ULONG flags, Animatable*) {
  // Without a rollup (its page could not be made) there is nothing to read or close, and the
  // defaults stay as they are.
  if (rollupWindow) {
    defaultShowBoundingObject = IsDlgButtonChecked(rollupWindow, IDC_SHOW_BOUNDING_OBJECT);
    ReadSpinner(rollupWindow, IDC_EDGE_LENGTH_SPINNER, defaultEdgeLength);
    if (flags & END_EDIT_REMOVEUI) {
      ip->UnRegisterDlgWnd(rollupWindow);
      ip->DeleteRollupPage(rollupWindow);
      rollupWindow = nullptr;
    } else {
      Attach(rollupWindow, nullptr);  // detached until the next BeginEditParams
    }
  }
  hostInterface = nullptr;
}

void DummyHelper::NotifyAndRedraw() {
  NotifyDependents(FOREVER, PART_TOPO | PART_GEOM, REFMSG_CHANGE, NOTIFY_ALL, TRUE, nullptr);
  if (hostInterface) hostInterface->RedrawViews(hostInterface->GetTime(), REDRAW_NORMAL, nullptr);
}
