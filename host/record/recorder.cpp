/*
 * Collects host calls as name and argument text, in the order they were made. The recorder
 * registers itself as the SDK's call sink, so SDK calls arrive through RecordFromSdk and join
 * those recorded directly. The sink holds a bare pointer to the recorder, which is why the
 * destructor removes it.
 */
#include "record/recorder.h"

#include <algorithm>
#include <cstdarg>

#include "hostsdk/standin.h"

namespace {
void RecordFromSdk(void* context, const char* call, const char* arguments) {
  // The text goes through "%s" because it is already formatted; a percent sign in it must not be
  // read as a conversion.
  static_cast<HostCallRecorder*>(context)->Record(call, "%s", arguments);
}
}  // namespace

HostCallRecorder::HostCallRecorder() { SetHostCallSink(RecordFromSdk, this); }

HostCallRecorder::~HostCallRecorder() { SetHostCallSink(nullptr, nullptr); }

void HostCallRecorder::SetRecording(bool on) {
  recording = on;
  // Without a sink the SDK does not even put its calls into words.
  SetHostCallSink(on ? RecordFromSdk : nullptr, on ? this : nullptr);
}

void HostCallRecorder::Record(const char* name, const char* argumentFormat, ...) {
  if (!recording) return;
  char arguments[kCallArgumentsSize];
  va_list list;
  va_start(list, argumentFormat);
  FormatCallArguments(arguments, argumentFormat, list);
  va_end(list);
  Keep(HostCall{name, arguments});
}

std::vector<std::string> HostCallRecorder::Lines() const {
  std::vector<std::string> lines;
  for (const HostCall& call : calls) lines.push_back(call.Line());
  return lines;
}

// The result follows the order of the calls, not of `names`; a name listed twice does not repeat
// its calls.
std::vector<std::string> HostCallRecorder::Lines(const std::vector<std::string>& names) const {
  std::vector<std::string> lines;
  for (const HostCall& call : calls)
    if (std::find(names.begin(), names.end(), call.name) != names.end())
      lines.push_back(call.Line());
  return lines;
}

int HostCallRecorder::Count(const std::string& name) const {
  return (int)std::count_if(calls.begin(), calls.end(),
                            [&](const HostCall& call) { return call.name == name; });
}
