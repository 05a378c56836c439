#include "hostsdk/debug.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdarg>
#include <cstdio>

#include "call_record.h"

void DebugPrint(const char* format, ...) {
  char line[1024];
  va_list list;
  va_start(list, format);
  vsnprintf(line, sizeof(line), format ? format : "", list);
  va_end(list);
  // The host's record receives every line; the system's debug output only matters to a debugger,
  // and costs tens of microseconds a line under Wine.
#ifdef _WIN32
  if (IsDebuggerPresent()) OutputDebugStringA(line);
#endif
  RecordCall("DebugPrint", "%s", line);
}

void assert1(int line, const char* file) {
  RecordCall("assert1", "%s:%d", file ? file : "?", line);
}
