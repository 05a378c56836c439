// Writes the generated inputs of the command benchmarks into a folder, for bench/peer_commands:
//   make_bench_inputs DIR    -> DIR\mesh2m.obj, DIR\frame16.png, DIR\matte.png
#include <cstdio>
#include <string>

#include "bench_inputs.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: make_bench_inputs DIR\n");
    return 2;
  }
  const std::string folder = argv[1];
  const bool written =
      WriteBenchMesh(folder + "\\mesh2m.obj", kBenchMesh2m) &&
      WriteBenchFrame(folder + "\\frame16.png") && WriteBenchFrame8(folder + "\\frame8.png") &&
      WriteBenchMatte(folder + "\\matte.png") && WriteBenchScene(folder + "\\helpers10k.scene");
  if (!written) fprintf(stderr, "make_bench_inputs: cannot write into %s\n", folder.c_str());
  return written ? 0 : 1;
}
