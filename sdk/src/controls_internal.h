// Window classes of the custom controls, registered by InitCustomControls.
#pragma once

#include <windows.h>

// The instance handle of hostsdk.dll, which owns the control classes.
HINSTANCE SdkInstance();

bool RegisterSpinnerClass(HINSTANCE instance);
bool RegisterCustEditClass(HINSTANCE instance);
bool RegisterColorSwatchClass(HINSTANCE instance);

// The dialog control id of a window, for recorded calls.
int ControlId(HWND window);
