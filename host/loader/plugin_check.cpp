#include "loader/plugin_check.h"

#include <windows.h>

#include <algorithm>

#include "files/file_names.h"
#include "loader/plugin_check_process.h"
#include "process/child_process.h"

namespace {
// How often the loader looks at the check process while it runs.
const DWORD kPollMilliseconds = 5;
// What is kept of the library's own error output: enough to find the C++ run time's message.
const size_t kMaxErrorOutputBytes = 16 * 1024;
const char kTerminateMessage[] = "terminate called";

// One end of a pipe from the child, read without blocking; keeps at most `limit` bytes and
// drops the rest, so that a chatty child never stalls on a full pipe.
class PipeReader {
 public:
  PipeReader(HANDLE pipe, size_t byteLimit) : handle(pipe), limit(byteLimit) {}
  void Drain() {
    for (;;) {
      DWORD available = 0;
      if (!PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) || available == 0)
        return;
      char buffer[4096];
      DWORD count = 0;
      DWORD wanted = std::min<DWORD>(available, sizeof(buffer));
      if (!ReadFile(handle, buffer, wanted, &count, nullptr) || count == 0) return;
      size_t room = limit - std::min(limit, text.size());
      text.append(buffer, std::min<size_t>(count, room));
    }
  }
  const std::string& Text() const { return text; }

 private:
  HANDLE handle;
  size_t limit;
  std::string text;
};

struct ChildPipes {
  HANDLE recordRead = nullptr, recordWrite = nullptr;
  HANDLE errorsRead = nullptr, errorsWrite = nullptr;
  HANDLE input = INVALID_HANDLE_VALUE;

  ~ChildPipes() {
    for (HANDLE handle : {recordRead, recordWrite, errorsRead, errorsWrite})
      if (handle) CloseHandle(handle);
    if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
  }
  bool Create() {
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    if (!CreatePipe(&recordRead, &recordWrite, &inherit, 0)) return false;
    if (!CreatePipe(&errorsRead, &errorsWrite, &inherit, 0)) return false;
    SetHandleInformation(recordRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errorsRead, HANDLE_FLAG_INHERIT, 0);
    input = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                        OPEN_EXISTING, 0, nullptr);
    return input != INVALID_HANDLE_VALUE;
  }
  // The child holds the write ends now; a read then ends when the child is gone.
  void CloseChildEnds() {
    CloseHandle(recordWrite);
    CloseHandle(errorsWrite);
    recordWrite = errorsWrite = nullptr;
  }
};

PluginCheckOutcome NotChecked(const std::string& problem) {
  PluginCheckOutcome outcome;
  outcome.result = PluginCheckResult::kNotChecked;
  outcome.problem = "cannot be checked: " + problem;
  return outcome;
}

std::string StartFailure(const std::string& checkProgram, DWORD error) {
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
    return "the check program " + checkProgram + " is missing";
  return "the check program " + checkProgram + " cannot be started (error " +
         std::to_string(error) + ")";
}
}  // namespace

PluginCheckOutcome CheckPluginInChildProcess(const std::string& checkProgram, unsigned timeoutMs,
                                             const std::string& path) {
  ChildPipes pipes;
  if (!pipes.Create()) return NotChecked("no pipe for the check program");
  ChildProcessStart start;
  start.program = checkProgram;
  start.commandLine = "\"" + checkProgram + "\" " + kPluginCheckCommand + " \"" + path + "\"";
  start.creationFlags = CREATE_NO_WINDOW;
  PROCESS_INFORMATION process;
  DWORD startError = 0;
  if (!StartChildProcess(start, {pipes.input, pipes.recordWrite, pipes.errorsWrite}, process,
                         startError))
    return NotChecked(StartFailure(checkProgram, startError));
  CloseHandle(process.hThread);
  pipes.CloseChildEnds();

  // One byte past the longest record the parser accepts, so that an overlong one is seen.
  PipeReader record(pipes.recordRead, kMaxCheckRecordBytes + 1);
  PipeReader errors(pipes.errorsRead, kMaxErrorOutputBytes);
  CheckTranscript transcript;
  CheckEnding ending;
  ending.timeoutMs = timeoutMs;
  DWORD stepStart = GetTickCount();
  for (;;) {
    bool ended = WaitForSingleObject(process.hProcess, kPollMilliseconds) == WAIT_OBJECT_0;
    record.Drain();
    errors.Drain();
    CheckTranscript now = ParseCheckRecord(record.Text());
    if (now.lastStep != transcript.lastStep) stepStart = GetTickCount();
    transcript = now;
    if (ended) break;
    if (transcript.verdict != CheckVerdict::kNone) {
      // Answered: its exit cannot change the verdict, but it must not outlive the check.
      if (WaitForSingleObject(process.hProcess, timeoutMs) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
      break;
    }
    if (GetTickCount() - stepStart >= timeoutMs) {
      TerminateProcess(process.hProcess, 1);
      WaitForSingleObject(process.hProcess, timeoutMs);
      ending.timedOut = true;
      break;
    }
  }
  DWORD exitCode = 0;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hProcess);
  ending.exitCode = exitCode;
  ending.printedTerminate = errors.Text().find(kTerminateMessage) != std::string::npos;
  return JudgeCheck(transcript, ending);
}
