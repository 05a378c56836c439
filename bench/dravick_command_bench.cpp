// plughost dravick as a user runs it, on generated OBJ files of 1M and 4M faces with eight
// material IDs: the OBJ reader's MB/s and the writer's MB/s over the pieces in this process,
// dravick's "Split Objects" through the real DLL, and the whole command in a new process, Wine's
// start included, so that the share of the files in what the user waits for shows.
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "bench_inputs.h"
#include "bench_timing.h"
#include "command_bench_support.h"
#include "dravick/resource.h"
#include "drive/ui_input.h"
#include "formats/obj_file.h"
#include "host.h"
#include "scene/scene_objects.h"

namespace {
const int kFileRuns = 5;
const int kCommandRuns = 3;

Mesh& MeshOf(HostNode* node) { return static_cast<TriObject*>(node->GetObjectRef())->mesh; }

void RunSize(const BenchMeshSize& size, const BenchFolder& folder) {
  const std::string label = size.label;
  const std::string input = folder.File("mesh" + label + ".obj");
  const std::string pieceFolder = folder.File("pieces" + label);
  CreateDirectoryA(pieceFolder.c_str(), nullptr);
  if (!WriteBenchMesh(input, size)) FailBenchmark("cannot write " + input);
  const double inputBytes = FileBytes(input);

  ObjMesh obj;
  double readSeconds = ObjReadSeconds(input, obj, kFileRuns);

  // dravick's own time: the press of "Split Objects", the source kept so that every run splits
  // the same mesh.
  Host host;
  host.LoadPlugins();
  if (!host.OpenUtility("dravick") || !host.UtilityPage()) FailBenchmark("dravick did not open");
  HWND page = host.UtilityPage();
  ClickControl(page, IDC_KEEP_ORIGINALS);
  // The redraw after the command is the host's work, not the split's.
  host.ip.SetViewportRedraw(false);
  HostNode* source = host.scene.AddNode(NewEditableMesh(obj.mesh), "grid");
  host.scene.Select(source);
  std::vector<HostNode*> pieces;
  double splitSeconds = MedianSeconds(kFileRuns, [&] {
    for (HostNode* piece : pieces) piece->Delete(0, 1);
    std::vector<HostNode*> before = host.scene.Nodes();
    double start = Seconds();
    ClickControl(page, IDC_SPLIT_OBJECTS);
    double seconds = Seconds() - start;
    std::set<HostNode*> existing(before.begin(), before.end());
    pieces.clear();
    for (HostNode* node : host.scene.Nodes())
      if (!existing.count(node)) pieces.push_back(node);
    if ((int)pieces.size() != kBenchMaterialCount) FailBenchmark("the split gave no 8 pieces");
    return seconds;
  });
  double piecesBytes = 0;
  std::string problem;
  double writeSeconds = MedianSeconds(kFileRuns, [&] {
    double seconds = 0;
    piecesBytes = 0;
    for (HostNode* piece : pieces) {
      std::string path = pieceFolder + "\\" + piece->GetName() + ".obj";
      DeleteFileA(path.c_str());
      double start = Seconds();
      if (!WriteObjFile(path, MeshOf(piece), ObjWriteOptions(), problem)) FailBenchmark(problem);
      seconds += Seconds() - start;
      piecesBytes += FileBytes(path);
    }
    return seconds;
  });

  double commandSeconds = MedianSeconds(kCommandRuns, [&] {
    return PlughostSeconds("dravick \"" + input + "\" \"" + pieceFolder + "\"");
  });

  PrintFigure("obj_read_" + label, inputBytes / readSeconds / 1e6, "MB/s");
  PrintFigure("obj_write_pieces_" + label, piecesBytes / writeSeconds / 1e6, "MB/s");
  PrintFigure("dravick_command_" + label, commandSeconds, "s");
  PrintFigure("dravick_split_" + label, splitSeconds, "s");
  PrintFigure("dravick_command_read_write_" + label, readSeconds + writeSeconds, "s");
  PrintFigure("dravick_split_share_of_command_" + label, splitSeconds / commandSeconds * 100, "%");
}
}  // namespace

int main() {
  BenchFolder folder;
  RunSize(kBenchMesh1m, folder);
  RunSize(kBenchMesh4m, folder);
  return 0;
}
