// quillan.flt: the entry point and the four exports through which the host finds the class.
#include "module.h"
#include "quillan_class_desc.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  return ModuleEntryFilter(instance, reason);
}

// A fixed text: the filter's library description is not in its string table.
extern "C" const char* LibDescription() { return "Quillan Filter"; }

extern "C" int LibNumberClasses() { return 1; }

extern "C" ClassDesc* LibClassDesc(int i) { return i == 0 ? QuillanClassDescriptor() : nullptr; }

extern "C" ULONG LibVersion() { return HOST_SDK_VERSION; }
