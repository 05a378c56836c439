// plughost batch beside one plughost process per file, in one warm Wine session, over generated
// OBJ files of 10k faces (1,000 unless BENCH_BATCH_FILES says otherwise): the ratio of the two,
// the batch's time per input beside corvane's own "Select" on such a mesh, -j 1 beside -j 4 and
// beside the default of one worker per core, that every batch output is byte for byte what the
// single run wrote, and that one broken input among them fails alone, named in the report.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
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
const BenchMeshSize kBenchMesh10k = {"10k", 100, 50};
const int kSelectRuns = 21;

int FileCount() {
  const char* text = getenv("BENCH_BATCH_FILES");
  int count = text ? atoi(text) : 0;
  return count > 0 ? count : 1000;
}

std::string InputName(int i) {
  char name[32];
  snprintf(name, sizeof(name), "mesh%04d.obj", i);
  return name;
}

// corvane's own time on one mesh: the press of "Select", in this process.
double SelectSeconds(const std::string& path) {
  ObjMesh obj;
  std::string problem;
  if (!ReadObjFile(path, obj, problem)) FailBenchmark(problem);
  Host host;
  host.LoadPlugins();
  host.recorder.SetRecording(false);
  HostNode* node = host.scene.AddNode(NewEditableMesh(obj.mesh), "grid");
  host.scene.Select(node);
  if (!host.OpenUtility("corvane") || !host.UtilityPage()) FailBenchmark("corvane did not open");
  return MedianSeconds(kSelectRuns, [&] {
    return TimeOf([&] { SendButtonCommand(host.UtilityPage(), IDC_SELECT); });
  });
}

std::string ReadAll(const std::string& path) {
  FileContents contents;
  std::string problem;
  if (ReadWholeFile(path, contents, problem) != FileReadResult::kOk) return "";
  return std::string(contents.data, contents.size);
}
}  // namespace

int main() {
  const int files = FileCount();
  BenchFolder folder;
  const std::string inputs = folder.File("in");
  CreateDirectoryA(inputs.c_str(), nullptr);
  // One generated mesh, copied: every input is the same work.
  const std::string first = inputs + "\\" + InputName(0);
  if (!WriteBenchMesh(first, kBenchMesh10k)) FailBenchmark("cannot write " + first);
  for (int i = 1; i < files; i++)
    if (!CopyFileA(first.c_str(), (inputs + "\\" + InputName(i)).c_str(), FALSE))
      FailBenchmark("cannot copy " + first);

  const double selectSeconds = SelectSeconds(first);

  std::string problemText;
  const std::string singles = folder.File("single");
  CreateDirectoryA(singles.c_str(), nullptr);
  double singleSeconds = 0;
  for (int i = 0; i < files; i++)
    singleSeconds += PlughostSeconds("corvane \"" + inputs + "\\" + InputName(i) + "\" \"" +
                                     singles + "\\" + InputName(i) + "\" --quiet");

  struct BatchRun {
    const char* label;
    const char* workers;  // "" for the default
    double seconds = 0;
  } runs[] = {{"j1", "-j 1"}, {"j4", "-j 4"}, {"default", ""}};
  for (BatchRun& run : runs) {
    std::string out = folder.File(std::string("batch_") + run.label);
    run.seconds =
        PlughostSeconds("batch corvane \"" + inputs + "\" \"" + out + "\" --quiet " + run.workers);
  }

  int identical = 0;
  for (int i = 0; i < files; i++) {
    std::string single = ReadAll(singles + "\\" + InputName(i));
    bool same = !single.empty();
    for (const BatchRun& run : runs)
      same = same && ReadAll(folder.File(std::string("batch_") + run.label) + "\\" +
                             InputName(i)) == single;
    if (same) identical++;
  }

  // One input broken: the batch ends with 1, writes every other output and reports why.
  const int broken = files / 2;
  const std::string brokenPath = inputs + "\\" + InputName(broken);
  if (!WriteNewFile(brokenPath, "not a mesh", 10, problemText)) FailBenchmark(problemText);
  const std::string report = folder.File("report.jsonl");
  PlughostSeconds("batch corvane \"" + inputs + "\" \"" + folder.File("batch_broken") +
                      "\" --quiet --report \"" + report + "\"",
                  1);
  int written = 0;
  for (int i = 0; i < files; i++)
    if (!ReadAll(folder.File("batch_broken") + "\\" + InputName(i)).empty()) written++;
  std::string reportText = ReadAll(report);
  bool brokenReported =
      reportText.find("\"exitCode\": 2, \"message\": \"no faces in ") != std::string::npos;

  SYSTEM_INFO system;
  GetSystemInfo(&system);
  const double perInputJ1 = runs[0].seconds / files;
  PrintFigure("batch_inputs", files, "files of 10k faces");
  PrintFigure("batch_cores", system.dwNumberOfProcessors, "cores");
  PrintFigure("batch_outputs_identical_to_single_runs", identical, "files");
  PrintFigure("single_runs", singleSeconds, "s");
  PrintFigure("single_run_per_input", singleSeconds / files * 1000, "ms");
  for (const BatchRun& run : runs) PrintFigure(std::string("batch_") + run.label, run.seconds, "s");
  PrintFigure("single_runs_to_batch_default", singleSeconds / runs[2].seconds, "x");
  PrintFigure("single_runs_to_batch_j1", singleSeconds / runs[0].seconds, "x");
  PrintFigure("batch_j1_to_j4", runs[0].seconds / runs[1].seconds, "x");
  PrintFigure("batch_j1_per_input", perInputJ1 * 1000, "ms");
  PrintFigure("corvane_select_10k", selectSeconds * 1000, "ms");
  PrintFigure("batch_j1_overhead_per_input", (perInputJ1 - selectSeconds) * 1000, "ms");
  PrintFigure("batch_j1_per_input_to_select", perInputJ1 / selectSeconds, "x");
  PrintFigure("batch_with_one_broken_input_written", written, "files");
  PrintFigure("batch_with_one_broken_input_reported", brokenReported ? 1 : 0, "lines");
  if (identical != files) FailBenchmark("a batch output differs from its single run");
  if (written != files - 1 || !brokenReported)
    FailBenchmark("the broken input did not fail alone with its reason in the report");
  return 0;
}
