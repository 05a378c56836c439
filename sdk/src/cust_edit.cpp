// "CustEdit": the host's custom edit box, a global class built on the system edit control.
#include "controls_internal.h"

namespace {
WNDPROC systemEditProc = nullptr;

LRESULT CALLBACK CustEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return CallWindowProcA(systemEditProc, window, message, wParam, lParam);
}
}  // namespace

bool RegisterCustEditClass(HINSTANCE instance) {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  if (!GetClassInfoExA(nullptr, "EDIT", &windowClass)) return false;
  systemEditProc = windowClass.lpfnWndProc;
  windowClass.lpfnWndProc = CustEditProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = "CustEdit";
  windowClass.style |= CS_GLOBALCLASS;
  return RegisterClassExA(&windowClass) != 0;
}
