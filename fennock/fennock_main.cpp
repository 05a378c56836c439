// fennock.dlo: the entry point and the four exports through which the host finds the class.
#include "dummy_helper_class_desc.h"
#include "module.h"
#include "resource.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID) {
  return ModuleEntryInitialising(instance);
}

extern "C" const char* LibDescription() { return LoadModuleString(IDS_LIB_DESCRIPTION); }

extern "C" int LibNumberClasses() { return 1; }

extern "C" ClassDesc* LibClassDesc(int i) {
  return i == 0 ? DummyHelperClassDescriptor() : nullptr;
}

extern "C" ULONG LibVersion() { return HOST_SDK_VERSION; }
