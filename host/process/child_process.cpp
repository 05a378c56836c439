#include "process/child_process.h"

#include "files/file_names.h"

bool StartChildProcess(const ChildProcessStart& start, const ChildStandardHandles& handles,
                       PROCESS_INFORMATION& process, DWORD& errorCode) {
  process = PROCESS_INFORMATION{};
  std::wstring commandLine = WidePath(start.commandLine);
  std::wstring program = WidePath(start.program);
  std::wstring folder = WidePath(start.folder);
  if (commandLine.empty() || (program.empty() && !start.program.empty()) ||
      (folder.empty() && !start.folder.empty())) {
    errorCode = ERROR_INVALID_NAME;
    return false;
  }
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = handles.input;
  startup.hStdOutput = handles.output;
  startup.hStdError = handles.errors;
  // CreateProcessW may write into the command line, so it gets a copy of its own.
  if (!CreateProcessW(program.empty() ? nullptr : program.c_str(), &commandLine[0], nullptr,
                      nullptr, TRUE, start.creationFlags, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
    errorCode = GetLastError();
    process = PROCESS_INFORMATION{};
    return false;
  }
  errorCode = 0;
  return true;
}
