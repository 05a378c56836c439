/*
 * Runs and times the work of the command benchmarks and reports their figures. Failures in the
 * helpers mostly go to FailBenchmark, which ends the process, so callers get a usable result
 * without checking for errors. Figures go to stdout and failure messages to stderr.
 */
#include "command_bench_support.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench_timing.h"
#include "files/files.h"
#include "formats/obj_file.h"
#include "host.h"
#include "process/child_process.h"

BenchFolder::BenchFolder() {
  char base[MAX_PATH] = "";
  GetTempPathA(sizeof(base), base);
  path = std::string(base) + "vornak-bench-" + std::to_string(GetCurrentProcessId());
  // The process ID keeps benchmarks running side by side apart. IDs are reused, and FailBenchmark
  // leaves through exit, which skips the destructors of locals, so an older folder of this name
  // may still exist.
  RemoveFolderTree(path);
  bool made = false;
  std::string problem;
  if (!MakeFolder(path, made, problem)) FailBenchmark(problem);
}

BenchFolder::~BenchFolder() { RemoveFolderTree(path); }

double FileBytes(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  // The size comes in two 32-bit halves; the high one counts units of 2^32.
  return (double)data.nFileSizeHigh * 4294967296.0 + data.nFileSizeLow;
}

double PlughostSeconds(const std::string& arguments, unsigned expectedExitCode) {
  // The TRUE makes the NUL handle inheritable, which a child needs to use it as its output.
  SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
  HANDLE discard =
      CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
  ChildProcessStart child;
  child.folder = ExecutableFolder();
  child.program = child.folder + "\\plughost.exe";
  child.commandLine = "plughost.exe " + arguments;
  const std::string& commandLine = child.commandLine;
  PROCESS_INFORMATION process;
  DWORD startError = 0;
  // The clock starts before the process is created, so start-up counts, and stops before the exit
  // code is fetched and the handles are closed.
  double start = Seconds();
  if (!StartChildProcess(child, {GetStdHandle(STD_INPUT_HANDLE), discard, discard}, process,
                         startError))
    FailBenchmark("cannot start " + commandLine);
  WaitForSingleObject(process.hProcess, INFINITE);
  double seconds = Seconds() - start;
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  CloseHandle(discard);
  if (code != expectedExitCode) FailBenchmark(commandLine + " exited with " + std::to_string(code));
  return seconds;
}

double MemcpySeconds(const std::vector<char>& source, std::vector<char>& target) {
  // Sizing the target before the clock starts keeps allocation and zero-filling out of the
  // measured copy.
  target.resize(source.size());
  double start = Seconds();
  memcpy(target.data(), source.data(), source.size());
  return Seconds() - start;
}

void PrintFigure(const std::string& name, double value, const char* unit) {
  printf("%s: %.3f %s\n", name.c_str(), value, unit);
  // Flushed so that each figure shows at once, even when stdout is a pipe or file.
  fflush(stdout);
}

void FailBenchmark(const std::string& what) {
  fprintf(stderr, "benchmark: %s\n", what.c_str());
  exit(1);
}

// `runs` must be at least 1, because Median picks the middle element of the collected times.
double ObjReadSeconds(const std::string& path, ObjMesh& obj, int runs) {
  std::string problem;
  return MedianSeconds(runs, [&] {
    return TimeOf([&] {
      if (!ReadObjFile(path, obj, problem)) FailBenchmark(problem);
    });
  });
}
