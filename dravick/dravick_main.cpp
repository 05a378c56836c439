// dravick.dlu: the entry point and the four exports through which the host finds the class.
#include "dravick_class_desc.h"
#include "hostsdk/debug.h"
#include "module.h"
#include "resource.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID) {
  return ModuleEntryInitialising(instance);
}

extern "C" const char* LibDescription() { return LoadModuleString(IDS_LIB_DESCRIPTION); }

extern "C" int LibNumberClasses() { return 1; }

extern "C" ClassDesc* LibClassDesc(int i) { return i == 0 ? DravickClassDescriptor() : nullptr; }

extern "C" ULONG LibVersion() {
  DebugPrint("Ver: %d\n", (int)HOST_SDK_VERSION);
  return HOST_SDK_VERSION;
}
