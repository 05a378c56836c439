#include "module.h"

#include <commctrl.h>

#include "hostsdk/custom_controls.h"

HINSTANCE moduleInstance = nullptr;
int controlsInitialised = 0;

namespace {
const int kStringBufferSize = 256;
char stringBuffer[kStringBufferSize];
}  // namespace

char* LoadModuleString(int id) {
  if (!moduleInstance) return nullptr;
  if (LoadStringA(moduleInstance, id, stringBuffer, kStringBufferSize) == 0) return nullptr;
  return stringBuffer;
}

BOOL ModuleEntryInitialising(HINSTANCE instance) {
  moduleInstance = instance;
  if (controlsInitialised == 0) {
    controlsInitialised = 1;
    InitCustomControls(moduleInstance);
    InitCommonControls();
  }
  return TRUE;
}

BOOL ModuleEntryFilter(HINSTANCE instance, DWORD reason) {
  switch (reason) {
    case DLL_PROCESS_DETACH:
      moduleInstance = nullptr;
      return TRUE;
    case DLL_PROCESS_ATTACH:
      if (moduleInstance) return FALSE;
      moduleInstance = instance;
      return TRUE;
    default:
      return TRUE;
  }
}
