// Debug output and assertion reports. Neither ever stops the program.
#pragma once

#include "export.h"

// Formats (printf rules) and writes a line to the host's debug output.
HOSTSDK_API void DebugPrint(const char* format, ...);

// Reports a failed consistency check at a source file and line. The host records the report;
// the caller carries on.
HOSTSDK_API void assert1(int line, const char* file);

#define DbgAssert(expr) ((expr) ? (void)0 : assert1(__LINE__, __FILE__))
