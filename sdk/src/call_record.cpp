/*
 * Turns the printf-style arguments of a recorded call into text and hands it to the one registered
 * sink.
 */
#include "call_record.h"

#include <cstdarg>
#include <cstdio>

#include "hostsdk/standin.h"

namespace {
HostCallSink callSink = nullptr;
void* callSinkContext = nullptr;
}  // namespace

void SetHostCallSink(HostCallSink sink, void* context) {
  callSink = sink;
  callSinkContext = context;
}

void FormatCallArguments(char* arguments, const char* argumentFormat, va_list list) {
  vsnprintf(arguments, kCallArgumentsSize, argumentFormat, list);
}

void RecordCall(const char* call, const char* argumentFormat, ...) {
  if (!callSink) return;
  // The text lives in this stack frame, so a sink must copy what it wants to keep after it
  // returns.
  char arguments[kCallArgumentsSize];
  va_list list;
  va_start(list, argumentFormat);
  FormatCallArguments(arguments, argumentFormat, list);
  va_end(list);
  callSink(callSinkContext, call, arguments);
}
