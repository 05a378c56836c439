/*
 * Starts child processes with chosen standard handles and makes the pipes that feed or drain them.
 * A caller creates the pipes, passes their child ends to StartChildProcess, then closes those
 * ends. Failures come back as false with a system error code, and the pipe or process structure is
 * left without open handles.
 */
#include "process/child_process.h"

#include "files/file_names.h"

bool StartChildProcess(const ChildProcessStart& start, const ChildStandardHandles& handles,
                       PROCESS_INFORMATION& process, DWORD& errorCode) {
  process = PROCESS_INFORMATION{};
  std::wstring commandLine = WidePath(start.commandLine);
  std::wstring program = WidePath(start.program);
  std::wstring folder = WidePath(start.folder);
  // Text that was given but came out empty is treated as a failed conversion. An empty program or
  // folder is legal, but an empty command line is refused in either case.
  if (commandLine.empty() || (program.empty() && !start.program.empty()) ||
      (folder.empty() && !start.folder.empty())) {
    errorCode = ERROR_INVALID_NAME;
    return false;
  }
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  // Without this flag the three handles below would be ignored; the TRUE passed to CreateProcessW
  // lets the child inherit them.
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

namespace {
// Clearing the handle makes a second close harmless, and null or invalid handles are skipped.
void CloseHandleOnce(HANDLE& handle) {
  if (handle && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  handle = nullptr;
}
}  // namespace

bool CreatePipeFromChild(ChildPipe& pipe, DWORD& errorCode) {
  // Anonymous pipes cannot be read through OVERLAPPED, so this is a named pipe with a name no
  // other pipe has: the process id and a count of this process's pipes.
  static unsigned pipeCount = 0;
  std::wstring name = L"\\\\.\\pipe\\plughost-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                      std::to_wstring(++pipeCount);
  // One instance is allowed, and creation fails if the name already exists. With no security
  // attributes given, our end is not inheritable.
  pipe.ours = CreateNamedPipeW(
      name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
      PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1, 0, 64 * 1024, 0, nullptr);
  if (pipe.ours == INVALID_HANDLE_VALUE) {
    errorCode = GetLastError();
    pipe.ours = nullptr;
    return false;
  }
  SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
  // The child's end is opened here, inheritable and without FILE_FLAG_OVERLAPPED, so the child can
  // use it as ordinary output.
  pipe.child = CreateFileW(name.c_str(), GENERIC_WRITE, 0, &inherit, OPEN_EXISTING, 0, nullptr);
  if (pipe.child == INVALID_HANDLE_VALUE) {
    errorCode = GetLastError();
    pipe.child = nullptr;
    ClosePipe(pipe);
    return false;
  }
  errorCode = 0;
  return true;
}

bool CreatePipeToChild(ChildPipe& pipe, DWORD& errorCode) {
  SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
  if (!CreatePipe(&pipe.child, &pipe.ours, &inherit, 0)) {
    errorCode = GetLastError();
    pipe = ChildPipe{};
    return false;
  }
  // CreatePipe made both ends inheritable. If the child inherited our writing end, it would hold
  // its own input open and never see it end.
  SetHandleInformation(pipe.ours, HANDLE_FLAG_INHERIT, 0);
  errorCode = 0;
  return true;
}

void ClosePipe(ChildPipe& pipe) {
  CloseHandleOnce(pipe.ours);
  CloseHandleOnce(pipe.child);
}
