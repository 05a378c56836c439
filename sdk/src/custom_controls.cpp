/*
 * Registers the custom control classes and centers windows, writing both calls to the record.
 * Registration runs through the three Register functions, and a file-wide flag skips it once all
 * of them have succeeded. Window ids in the record come from ControlId, which gives 0 for a null
 * window.
 */
#include "hostsdk/custom_controls.h"

#include <cstring>

#include "call_record.h"
#include "controls_internal.h"

namespace {
bool classesRegistered = false;

// The file name of a module, without its folder, for recorded calls.
void ModuleName(HINSTANCE instance, char* name, int nameSize) {
  char path[MAX_PATH] = "";
  GetModuleFileNameA(instance, path, sizeof(path));
  const char* base = strrchr(path, '\\');
  base = base ? base + 1 : path;
  lstrcpynA(name, base, nameSize);
}
}  // namespace

int ControlId(HWND window) { return window ? GetDlgCtrlID(window) : 0; }

void InitCustomControls(HINSTANCE instance) {
  char moduleName[MAX_PATH];
  ModuleName(instance, moduleName, sizeof(moduleName));
  RecordCall("InitCustomControls", "%s", moduleName);
  if (classesRegistered) return;
  // The window procedures live in this library, so its own instance owns the classes; the caller's
  // instance only names the module in the record.
  HINSTANCE owner = SdkInstance();
  classesRegistered = RegisterSpinnerClass(owner) && RegisterCustEditClass(owner) &&
                      RegisterColorSwatchClass(owner);
}

void CenterWindow(HWND window, HWND parent) {
  RecordCall("CenterWindow", "window=%d parent=%s", ControlId(window), parent ? "window" : "null");
  RECT windowRect;
  if (!GetWindowRect(window, &windowRect)) return;
  RECT parentRect;
  if (!parent || !GetWindowRect(parent, &parentRect)) {
    parentRect.left = 0;
    parentRect.top = 0;
    parentRect.right = GetSystemMetrics(SM_CXSCREEN);
    parentRect.bottom = GetSystemMetrics(SM_CYSCREEN);
  }
  int width = windowRect.right - windowRect.left;
  int height = windowRect.bottom - windowRect.top;
  // Parent 100 to 500 and a window 200 wide give x = 100 + (400 - 200) / 2 = 200.
  int x = parentRect.left + ((parentRect.right - parentRect.left) - width) / 2;
  int y = parentRect.top + ((parentRect.bottom - parentRect.top) - height) / 2;
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
