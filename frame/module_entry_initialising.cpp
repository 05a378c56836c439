// The entry point of the utilities and the helper object. It stands in a file of its own so that
// the filter, which uses the other form, does not link the controls' initialisation (and with it
// an import of comctl32).
#include <windows.h>

#include <commctrl.h>

#include "hostsdk/custom_controls.h"
#include "module.h"

int controlsInitialised = 0;

BOOL ModuleEntryInitialising(HINSTANCE instance) {
  moduleInstance = instance;
  if (controlsInitialised == 0) {
    controlsInitialised = 1;
    InitCustomControls(moduleInstance);
    InitCommonControls();
  }
  return TRUE;
}
