// Starting a program as a child process, the one way the host and its tools do it: by wide
// names, so that paths outside the ANSI code page arrive whole, with the standard handles given.
#pragma once

#include <windows.h>

#include <string>

// The child's standard handles. Each must be inheritable (or null); the child gets its own copy.
struct ChildStandardHandles {
  HANDLE input = nullptr;
  HANDLE output = nullptr;
  HANDLE errors = nullptr;
};

struct ChildProcessStart {
  // The program's path, or "" for the first word of the command line, searched as the system
  // searches it. Naming the program keeps a path with spaces from being split.
  std::string program;
  std::string commandLine;  // UTF-8, the program's name first, quoted as needed
  std::string folder;       // the child's working folder; "": this process's
  DWORD creationFlags = 0;  // e.g. CREATE_NO_WINDOW
};

// Starts the child and fills `process`, whose two handles the caller closes. False, with the
// system's error code in `errorCode` and `process` empty, when it cannot be started (a name that
// is no valid UTF-8 gives ERROR_INVALID_NAME).
bool StartChildProcess(const ChildProcessStart& start, const ChildStandardHandles& handles,
                       PROCESS_INFORMATION& process, DWORD& errorCode);

// One pipe between this process and a child: `child` is the end the child gets (inheritable),
// `ours` the end this process keeps (not inherited). Close both with ClosePipe; close `child`
// as soon as the child has started, so that this process sees the pipe end with the child.
struct ChildPipe {
  HANDLE ours = nullptr;
  HANDLE child = nullptr;
};
// A pipe the child writes (its standard output) and this process reads through OVERLAPPED
// reads, so that one thread can wait on the pipes of many children at once. False with the
// system's error code.
bool CreatePipeFromChild(ChildPipe& pipe, DWORD& errorCode);
// A pipe this process writes and the child reads (its standard input), with plain writes.
bool CreatePipeToChild(ChildPipe& pipe, DWORD& errorCode);
void ClosePipe(ChildPipe& pipe);
