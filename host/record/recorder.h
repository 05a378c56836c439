// The record of host calls whose arguments or order the plug-ins' behaviour fixes, made by the
// host's own interfaces and by the SDK (through its call sink), for tests to assert on.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct HostCall {
  std::string name;
  std::string arguments;
  std::string Line() const { return name + "(" + arguments + ")"; }
};

class HostCallRecorder {
 public:
  // Becomes the SDK's call sink until destroyed.
  HostCallRecorder();
  ~HostCallRecorder();
  HostCallRecorder(const HostCallRecorder&) = delete;
  HostCallRecorder& operator=(const HostCallRecorder&) = delete;

  void Record(const char* name) {
    if (recording) Keep(HostCall{name, ""});
  }
  void Record(const char* name, const char* argumentFormat, ...)
      __attribute__((format(printf, 3, 4)));
  // The arguments as they stand, however long.
  void RecordText(const char* name, const std::string& arguments) {
    if (recording) Keep(HostCall{name, arguments});
  }
  void Clear() { calls.clear(); }
  // Recording costs time per call; a benchmark that needs no record turns it off.
  void SetRecording(bool on);
  // Whether calls are recorded: arguments that take time to put in words need not be.
  bool IsRecording() const { return recording; }
  // Sees every call as it is recorded (the application's Listener shows the debug lines); null
  // stops it.
  void SetWatcher(std::function<void(const HostCall&)> callWatcher) { watcher = callWatcher; }

  const std::vector<HostCall>& Calls() const { return calls; }
  // "Name(arguments)" of every call, or of the calls with one of these names, in order.
  std::vector<std::string> Lines() const;
  std::vector<std::string> Lines(const std::vector<std::string>& names) const;
  int Count(const std::string& name) const;

 private:
  void Keep(const HostCall& call) {
    calls.push_back(call);
    if (watcher) watcher(call);
  }

  std::vector<HostCall> calls;
  std::function<void(const HostCall&)> watcher;
  bool recording = true;
};
