// The entry point of the image filter, which initialises no controls at load.
#include "module.h"

BOOL ModuleEntryFilter(HINSTANCE instance, DWORD reason) {
  switch (reason) {
    case DLL_PROCESS_DETACH: moduleInstance = nullptr; return TRUE;
    case DLL_PROCESS_ATTACH:
      if (moduleInstance) return FALSE;
      moduleInstance = instance;
      return TRUE;
    default: return TRUE;
  }
}
