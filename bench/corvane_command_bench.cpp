// plughost corvane as a user runs it, on generated OBJ files of 1M and 4M faces with eight
// material IDs: the OBJ reader's and writer's MB/s in this process (beside a memcpy of the same
// bytes), corvane's "Select" through the real DLL, and the whole command in a new process, Wine's
// start included, so that the share of the files in what the user waits for shows.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_inputs.h"
#include "bench_timing.h"
#include "command_bench_support.h"
#include "corvane/resource.h"
#include "drive/ui_input.h"
#include "files/files.h"
#include "formats/obj_file.h"
#include "host.h"
#include "scene/scene_objects.h"

namespace {
const int kFileRuns = 5;
const int kCommandRuns = 3;

// corvane's own time on the mesh: the press of "Select" (each press finds the same selection).
double SelectSeconds(const Mesh& mesh) {
  Host host;
  host.LoadPlugins();
  HostNode* node = host.scene.AddNode(NewEditableMesh(mesh), "grid");
  host.scene.Select(node);
  if (!host.OpenUtility("corvane") || !host.UtilityPage()) FailBenchmark("corvane did not open");
  // "Select" as the page receives it from the button.
  return MedianSeconds(kFileRuns, [&] {
    return TimeOf([&] { SendButtonCommand(host.UtilityPage(), IDC_SELECT); });
  });
}

void RunSize(const BenchMeshSize& size, const BenchFolder& folder) {
  const std::string label = size.label;
  const std::string input = folder.File("mesh" + label + ".obj");
  const std::string output = folder.File("out" + label + ".obj");
  if (!WriteBenchMesh(input, size)) FailBenchmark("cannot write " + input);
  const double inputBytes = FileBytes(input);

  ObjMesh obj;
  double readSeconds = ObjReadSeconds(input, obj, kFileRuns);
  // The mesh as corvane leaves it: every vertex coloured, as the command writes it.
  Mesh& mesh = obj.mesh;
  mesh.setNumVertCol(mesh.numVerts);
  for (int v = 0; v < mesh.numVerts; v++)
    mesh.vertCol[v] = (v % 7 == 0) ? Point3(1.0f, 1.0f, 1.0f) : Point3(0.0f, 0.0f, 0.0f);
  std::string problem;
  ObjWriteOptions options;
  options.vertexColors = true;
  options.materialNames = obj.materialNames;
  options.writeMaterials = true;
  double writeSeconds = MedianSeconds(kFileRuns, [&] {
    DeleteFileA(output.c_str());  // a new file each time, as a first run makes
    double start = Seconds();
    if (!WriteObjFile(output, mesh, options, problem)) FailBenchmark(problem);
    return Seconds() - start;
  });
  const double outputBytes = FileBytes(output);
  FileContents file;
  if (ReadWholeFile(input, file, problem) != FileReadResult::kOk) FailBenchmark(problem);
  std::vector<char> bytes(file.data, file.data + file.size), copy;
  double memcpySeconds = MedianSeconds(kFileRuns, [&] { return MemcpySeconds(bytes, copy); });
  double memcpyPerByte = memcpySeconds / inputBytes;

  double selectSeconds = SelectSeconds(obj.mesh);
  double commandSeconds = MedianSeconds(kCommandRuns, [&] {
    return PlughostSeconds("corvane \"" + input + "\" \"" + output + "\"");
  });

  PrintFigure("obj_read_" + label, inputBytes / readSeconds / 1e6, "MB/s");
  PrintFigure("obj_read_to_memcpy_" + label, readSeconds / inputBytes / memcpyPerByte, "x");
  PrintFigure("obj_write_" + label, outputBytes / writeSeconds / 1e6, "MB/s");
  PrintFigure("obj_write_to_memcpy_" + label, writeSeconds / outputBytes / memcpyPerByte, "x");
  PrintFigure("obj_in_" + label, inputBytes / 1e6, "MB");
  PrintFigure("obj_out_" + label, outputBytes / 1e6, "MB");
  PrintFigure("corvane_command_" + label, commandSeconds, "s");
  PrintFigure("corvane_select_" + label, selectSeconds, "s");
  PrintFigure("corvane_command_read_write_" + label, readSeconds + writeSeconds, "s");
  PrintFigure("corvane_select_share_of_command_" + label, selectSeconds / commandSeconds * 100,
              "%");
}
}  // namespace

int main() {
  BenchFolder folder;
  RunSize(kBenchMesh1m, folder);
  RunSize(kBenchMesh4m, folder);
  return 0;
}
