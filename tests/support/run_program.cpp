#include "run_program.h"

#include <windows.h>

#include <thread>

#include "files/file_names.h"
#include "host.h"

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
  SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = outWrite;
  startup.hStdError = errWrite;
  PROCESS_INFORMATION process = {};
  std::wstring mutableLine = WidePath(commandLine);
  std::wstring folder = WidePath(ExecutableFolder());
  BOOL started =
      !mutableLine.empty() && CreateProcessW(nullptr, &mutableLine[0], nullptr, nullptr, TRUE, 0,
                                             nullptr, folder.c_str(), &startup, &process);
  CloseHandle(outWrite);
  CloseHandle(errWrite);
  if (started) {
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
