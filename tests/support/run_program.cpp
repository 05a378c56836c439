/*
 * Runs a child process with its output and errors sent into two pipes, reads both to their end and
 * then collects the exit code. A failure before the start returns the untouched ProgramRun.
 */
#include "run_program.h"

#include <windows.h>

#include <thread>

#include "files/file_names.h"
#include "process/child_process.h"

namespace {
// The console's text mode ends lines with "\r\n"; the tests read them as "\n".
std::string WithoutCarriageReturns(const std::string& text) {
  std::string lines;
  lines.reserve(text.size());
  for (char c : text)
    if (c != '\r') lines += c;
  return lines;
}

std::string ReadAll(HANDLE pipe) {
  std::string text;
  char buffer[4096];
  DWORD count = 0;
  // ReadFile fails once all write ends are closed and the pipe is drained, which is the normal end
  // of this loop.
  while (ReadFile(pipe, buffer, sizeof(buffer), &count, nullptr) && count > 0)
    text.append(buffer, count);
  return text;
}
}  // namespace

ProgramRun RunProgram(const std::string& commandLine) {
  ProgramRun run;
  SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
  HANDLE outRead, outWrite, errRead, errWrite;
  if (!CreatePipe(&outRead, &outWrite, &inherit, 0)) return run;
  if (!CreatePipe(&errRead, &errWrite, &inherit, 0)) {
    CloseHandle(outRead);
    CloseHandle(outWrite);
    return run;
  }
  // Both ends were created inheritable, but the child needs only the write ends.
  SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
  ChildProcessStart start;
  start.commandLine = commandLine;
  start.folder = ExecutableFolder();
  PROCESS_INFORMATION process;
  DWORD startError = 0;
  bool started = StartChildProcess(start, {GetStdHandle(STD_INPUT_HANDLE), outWrite, errWrite},
                                   process, startError);
  // These copies must be closed before reading, or the pipes would never end and ReadAll would
  // wait forever.
  CloseHandle(outWrite);
  CloseHandle(errWrite);
  if (started) {
    // Both pipes are drained at once, since a child blocked on a full error pipe would never
    // finish its output.
    std::thread errorReader([&] { run.errors = WithoutCarriageReturns(ReadAll(errRead)); });
    run.output = WithoutCarriageReturns(ReadAll(outRead));
    errorReader.join();
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    run.exitCode = (int)code;
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }
  CloseHandle(outRead);
  CloseHandle(errRead);
  return run;
}
