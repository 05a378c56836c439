// Hands SDK calls that the host records to the host's sink.
#pragma once

// Formats the arguments (printf rules) and passes call and arguments to the sink, if one is set.
void RecordCall(const char* call, const char* argumentFormat, ...);
