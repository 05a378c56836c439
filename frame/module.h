// What every plug-in library carries: its instance handle, its texts, its entry point forms.
#pragma once

#include <windows.h>

// The library's instance handle, kept by the entry point; null until its first call.
extern HINSTANCE moduleInstance;
// 1 once the host's custom controls and the Windows common controls have been initialised.
extern int controlsInitialised;

// String `id` of the library's string table, in the library's one 256-character buffer, or null
// (no instance handle yet, or no such string). The next call overwrites the buffer: use the text
// at once.
char* LoadModuleString(int id);

// The entry point of the utilities and the helper object: keeps the handle on every call and
// initialises the controls once per process. Always TRUE.
BOOL ModuleEntryInitialising(HINSTANCE instance);

// The entry point of the image filter: refuses a second process attach while it holds a handle;
// initialises nothing (the filter does that before its set-up dialog).
BOOL ModuleEntryFilter(HINSTANCE instance, DWORD reason);
