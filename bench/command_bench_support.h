// What the command benchmarks share: a scratch folder, file sizes, and plughost run as a user
// runs it, a new process each time (Wine's start included).
#pragma once

#include <string>
#include <vector>

#include "bench_timing.h"

struct ObjMesh;

// A fresh folder under the system's temporary folder, removed with its files at the end.
class BenchFolder {
 public:
  BenchFolder();
  ~BenchFolder();
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  std::string File(const std::string& name) const { return path + "\\" + name; }

 private:
  std::string path;
};

// Bytes of a file; 0 when it cannot be read.
double FileBytes(const std::string& path);

// Runs "plughost.exe ARGUMENTS" from the program's folder, its output thrown away, and returns
// the seconds until it ended. Exits the benchmark when the command does not end with
// `expectedExitCode`.
double PlughostSeconds(const std::string& arguments, unsigned expectedExitCode = 0);

// Seconds to copy `bytes` bytes with memcpy, the yardstick of the read and write rates.
double MemcpySeconds(const std::vector<char>& source, std::vector<char>& target);

// Prints "name: value unit" and stops the benchmark with a message when something failed.
void PrintFigure(const std::string& name, double value, const char* unit);
[[noreturn]] void FailBenchmark(const std::string& what);

// The median of `runs` runs of `work`'s seconds, `work` returning them.
template <class Work>
double MedianSeconds(int runs, Work work) {
  std::vector<double> times;
  for (int run = 0; run < runs; run++) times.push_back(work());
  return Median(times);
}

// The median seconds of `runs` reads of the OBJ file at `path` into `obj`, which keeps the last.
double ObjReadSeconds(const std::string& path, ObjMesh& obj, int runs);
