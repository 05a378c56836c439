#include "loader/plugin_check_process.h"

#include <windows.h>

#include <io.h>

#include <csignal>
#include <cstdio>
#include <cstring>

#include "files/file_names.h"
#include "loader/plugin_check_record.h"
#include "loader/plugin_library_check.h"

const char kPluginCheckCommand[] = "check-plugin";

namespace {
// The exit code after abort(), as the C run time's own abort gives.
const UINT kAbortExitCode = 3;

// Standard output as it was when the process started; the library cannot reach it through the
// C run time or GetStdHandle.
HANDLE recordHandle = INVALID_HANDLE_VALUE;

void WriteRecord(const char* bytes, size_t byteCount) {
  DWORD written = 0;
  WriteFile(recordHandle, bytes, (DWORD)byteCount, &written, nullptr);
}

void WriteRecord(const std::string& line) { WriteRecord(line.data(), line.size()); }

// The two handlers name the fault at once. Without them the loader still judges by the exit
// status and the run time's "terminate called", but a system that shows a crash dialog would
// hold the process until the timeout. The heap may be what broke: they write from the stack.
LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* exception) {
  DWORD code =
      exception && exception->ExceptionRecord ? exception->ExceptionRecord->ExceptionCode : 0;
  char line[kCheckCrashLineSize];
  WriteRecord(line, FormatCheckCrashLine(code, line));
  TerminateProcess(GetCurrentProcess(), code);
  return EXCEPTION_EXECUTE_HANDLER;
}

void OnAbort(int) {
  WriteRecord(kCheckAbortLine, strlen(kCheckAbortLine));
  TerminateProcess(GetCurrentProcess(), kAbortExitCode);
}

class RecordingObserver : public PluginStepObserver {
 public:
  void Enter(PluginStep step) override { WriteRecord(CheckStepLine(step)); }
};

// Reads a text the library returned, so that a bad pointer faults in the step that gave it.
void ReadText(const char* text) {
  if (!text) return;
  volatile size_t length = strlen(text);
  (void)length;
}

// What `plughost list` asks of a library beyond the loader's checks.
void CallListedOperations(LoadedPlugin& plugin, PluginStepObserver& observer) {
  observer.Enter(PluginStep::kLibNumberClasses);
  plugin.LibNumberClasses();
  observer.Enter(PluginStep::kLibDescription);
  ReadText(plugin.LibDescription());
  observer.Enter(PluginStep::kClassName);
  ReadText(plugin.classDesc->ClassName());
  observer.Enter(PluginStep::kCategory);
  ReadText(plugin.classDesc->Category());
  observer.Enter(PluginStep::kClassID);
  plugin.classDesc->ClassID();
}

// Keeps the record's handle for this process alone and sends the library's standard output to
// standard error.
void TakeStandardOutput() {
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (!DuplicateHandle(GetCurrentProcess(), output, GetCurrentProcess(), &recordHandle, 0, FALSE,
                       DUPLICATE_SAME_ACCESS))
    recordHandle = output;
  fflush(stdout);
  _dup2(_fileno(stderr), _fileno(stdout));
  SetStdHandle(STD_OUTPUT_HANDLE, GetStdHandle(STD_ERROR_HANDLE));
}
}  // namespace

int RunPluginCheckProcess(const std::string& path) {
  TakeStandardOutput();
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  SetUnhandledExceptionFilter(OnUnhandledException);
  signal(SIGABRT, OnAbort);

  LoadedPlugin plugin = {};
  plugin.path = path;
  plugin.fileName = FileNameOf(path);
  if (!KindOfFile(plugin.fileName, plugin.kind)) {
    WriteRecord(CheckRefusedLine("the file extension names no plug-in kind"));
    return 0;
  }
  RecordingObserver observer;
  observer.Enter(PluginStep::kDllMain);
  plugin.module = LoadLibraryExW(WidePath(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!plugin.module) {
    WriteRecord(CheckRefusedLine(LoadFailureReason(GetLastError())));
    return 0;
  }
  std::string problem = BindExports(plugin);
  if (problem.empty()) problem = CheckLibrary(plugin, &observer);
  if (problem.empty()) CallListedOperations(plugin, observer);
  observer.Enter(PluginStep::kUnload);
  FreeLibrary(plugin.module);
  WriteRecord(problem.empty() ? CheckOkLine() : CheckRefusedLine(problem));
  return 0;
}
