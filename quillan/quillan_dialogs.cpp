#include "quillan_dialogs.h"

#include "hostsdk/custom_controls.h"
#include "module.h"
#include "quillan_colors.h"
#include "quillan_filter.h"
#include "resource.h"

namespace {
// The set-up dialog is modal, so one set of these serves it; all are empty while it is closed.
IColorSwatch* startSwatch = nullptr;
IColorSwatch* endSwatch = nullptr;
QuillanFilter* setupFilter = nullptr;

void CenterWithArrowCursor(HWND dialog) {
  CenterWindow(dialog, GetParent(dialog));
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

COLORREF ToSwatch(const BMM_Color_64& color) { return QuillanColorRef(color.r, color.g, color.b); }

// Takes the swatch's colour into red, green and blue; alpha is left as it is. A swatch that
// could not be bound leaves the colour alone.
void FromSwatch(IColorSwatch* swatch, BMM_Color_64& color) {
  if (!swatch) return;
  COLORREF picked = swatch->GetColor();
  color.r = QuillanChannelFromColorRef(picked, 0);
  color.g = QuillanChannelFromColorRef(picked, 8);
  color.b = QuillanChannelFromColorRef(picked, 16);
}

void ReleaseSwatch(IColorSwatch*& swatch) {
  if (!swatch) return;
  ReleaseIColorSwatch(swatch);
  swatch = nullptr;
}

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: CenterWithArrowCursor(dialog); return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: EndDialog(dialog, 1); break;
        case IDCANCEL: EndDialog(dialog, 0); break;
      }
      return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK SetupDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) setupFilter = reinterpret_cast<QuillanFilter*>(lParam);
  if (!setupFilter) return FALSE;
  switch (message) {
    case WM_INITDIALOG: {
      CenterWithArrowCursor(dialog);
      // A second WM_INITDIALOG lets the handles of the first go before binding again.
      ReleaseSwatch(startSwatch);
      ReleaseSwatch(endSwatch);
      startSwatch = GetIColorSwatch(GetDlgItem(dialog, IDC_START_COLOR),
                                    ToSwatch(setupFilter->startColor), "Quillan Start");
      endSwatch = GetIColorSwatch(GetDlgItem(dialog, IDC_END_COLOR),
                                  ToSwatch(setupFilter->endColor), "Quillan End");
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          // The colours change only here.
          FromSwatch(startSwatch, setupFilter->startColor);
          FromSwatch(endSwatch, setupFilter->endColor);
          EndDialog(dialog, 1);
          break;
        case IDCANCEL: EndDialog(dialog, 0); break;
      }
      return TRUE;
    case WM_DESTROY:
      ReleaseSwatch(startSwatch);
      ReleaseSwatch(endSwatch);
      setupFilter = nullptr;
      return FALSE;
  }
  return FALSE;
}
}  // namespace

void ShowQuillanAbout(HWND owner, QuillanFilter* filter) {
  DialogBoxParamA(moduleInstance, MAKEINTRESOURCEA(IDD_ABOUT), owner, AboutDialogProc,
                  reinterpret_cast<LPARAM>(filter));
}

BOOL ShowQuillanSetup(HWND owner, QuillanFilter* filter) {
  // The "ColorSwatch" class of the dialog's controls exists once the custom controls are set up.
  InitCustomControls(moduleInstance);
  return (BOOL)DialogBoxParamA(moduleInstance, MAKEINTRESOURCEA(IDD_SETUP), owner, SetupDialogProc,
                               reinterpret_cast<LPARAM>(filter));
}
