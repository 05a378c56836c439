// Entry point of hostsdk.dll: keeps the instance handle that owns the control classes.
#include <windows.h>

#include "controls_internal.h"

namespace {
HINSTANCE sdkInstance = nullptr;
}

HINSTANCE SdkInstance() { return sdkInstance; }

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) sdkInstance = instance;
  return TRUE;
}
