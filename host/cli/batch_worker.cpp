// plughost batch-worker COMMAND: a worker process of plughost batch. It loads the plug-ins once,
// then reads one line per input on standard input (the arguments of one run of COMMAND, as
// JoinFields writes them), runs it exactly as the single command would, and answers on standard
// output with one line: "result", the exit code, the seconds, the message, then the outputs. It
// ends when standard input ends.
#include <windows.h>

#include <new>
#include <string>

#include "cli/batch.h"
#include "cli/batch_plan.h"
#include "cli/command_rules.h"
#include "cli/commands.h"

const char kBatchWorkerCommand[] = "batch-worker";

namespace {
double SecondsSince(const LARGE_INTEGER& start) {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return (double)(now.QuadPart - start.QuadPart) / (double)frequency.QuadPart;
}

bool WriteAll(HANDLE handle, const std::string& text) {
  size_t written = 0;
  while (written < text.size()) {
    DWORD count = 0;
    if (!WriteFile(handle, text.data() + written, (DWORD)(text.size() - written), &count,
                   nullptr) ||
        count == 0)
      return false;
    written += count;
  }
  return true;
}

std::string RunOne(const BatchableCommand& command, const Arguments& arguments,
                   PluginFolder& plugins) {
  LARGE_INTEGER start;
  QueryPerformanceCounter(&start);
  CommandOutcome outcome;
  try {
    outcome = command.run(arguments, plugins);
  } catch (const std::bad_alloc&) {
    outcome = FailedOutcome(kExitUsage, "out of memory");
  }
  char seconds[32];
  snprintf(seconds, sizeof(seconds), "%.6f", SecondsSince(start));
  std::vector<std::string> fields = {"result", std::to_string(outcome.exitCode), seconds,
                                     outcome.message};
  fields.insert(fields.end(), outcome.outputs.begin(), outcome.outputs.end());
  return JoinFields(fields) + "\n";
}
}  // namespace

int RunBatchWorker(const Arguments& arguments) {
  const BatchableCommand* command =
      arguments.size() == 1 ? FindBatchableCommand(arguments[0]) : nullptr;
  if (!command) return UsageError(std::string(kBatchWorkerCommand) + ": give a command");
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  PluginFolder plugins(command->pluginFile);
  std::string pending;
  char buffer[4096];
  for (;;) {
    size_t end;
    while ((end = pending.find('\n')) != std::string::npos) {
      std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      if (!WriteAll(output, RunOne(*command, SplitFields(line), plugins))) return kExitFailed;
    }
    DWORD count = 0;
    if (!ReadFile(input, buffer, sizeof(buffer), &count, nullptr) || count == 0) break;
    pending.append(buffer, count);
  }
  return kExitDone;
}
