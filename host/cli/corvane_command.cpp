// plughost corvane IN.obj OUT.obj [--range LO HI] [--json FILE] [--quiet]
//
// IN and OUT may also be .gltf or .glb files (formats/mesh_file.h). Puts the mesh of IN in the
// scene as a selected editable mesh, opens corvane, sets its two spinners as a user would, presses
// "Select", and writes the mesh with its vertex colours. The answer says what was selected; when
// "Select" refuses the mesh, nothing is written and the reason is the one line on stderr.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "cli/cli_support.h"
#include "cli/command_rules.h"
#include "cli/commands.h"
#include "cli/input_command.h"
#include "corvane/resource.h"
#include "drive/ui_input.h"
#include "files/file_names.h"
#include "formats/mesh_file.h"
#include "host.h"
#include "scene/scene_objects.h"

namespace {
const char* const kCorvane = "corvane";

// The spinners show material IDs counted from 1.
const long long kLowestShownId = 1;
const long long kHighestShownId = 4096;

struct CorvaneOptions {
  std::string inputPath;
  std::string outputPath;
  std::string jsonPath;
  bool quiet = false;
  long long lowerShown = 1;
  long long upperShown = 100;
};

// Empty when the arguments are sound, else what is wrong with them.
std::string ParseOptions(const Arguments& arguments, CorvaneOptions& options) {
  std::vector<std::string> paths;
  for (size_t i = 0; i < arguments.size(); i++) {
    const std::string& argument = arguments[i];
    if (argument == "--range") {
      if (i + 2 >= arguments.size()) return "--range needs two IDs";
      if (!ParseInt(arguments[i + 1], kLowestShownId, kHighestShownId, options.lowerShown) ||
          !ParseInt(arguments[i + 2], kLowestShownId, kHighestShownId, options.upperShown))
        return "--range takes two whole numbers from 1 to 4096";
      i += 2;
    } else if (argument == "--json") {
      if (i + 1 >= arguments.size()) return "--json needs a file";
      options.jsonPath = arguments[++i];
    } else if (IsQuietOption(argument)) {
      options.quiet = true;
    } else if (argument.size() > 1 && argument[0] == '-') {
      return "unknown option " + argument;
    } else {
      paths.push_back(argument);
    }
  }
  if (paths.size() != 2)
    return "needs IN.obj and OUT.obj (plughost corvane IN.obj|IN.gltf|IN.glb "
           "OUT.obj|OUT.gltf|OUT.glb [--range LO HI] [--json FILE] [--quiet])";
  options.inputPath = paths[0];
  options.outputPath = paths[1];
  return CheckCommandPaths({{options.inputPath}, {options.outputPath}, options.jsonPath});
}

void WriteSetBits(JsonWriter& json, const BitArray& bits) {
  json.BeginArray();
  for (int i = 0; i < bits.GetSize(); i++)
    if (bits[i]) json.Number(i);
  json.EndArray();
}

// Why "Select" refused the mesh, as the host can tell from the mesh and the range it set: the
// plug-in needs two IDs in the range to compare, and two IDs on the mesh's faces (IDs of 4096
// and more count as one together, as the plug-in counts them).
std::string WhySelectRefused(const Mesh& mesh, const CorvaneOptions& options) {
  long long lower = std::min(options.lowerShown, options.upperShown);
  long long upper = std::max(options.lowerShown, options.upperShown);
  if (lower == upper)
    return "fewer than two material IDs in range " + std::to_string(lower) + ".." +
           std::to_string(upper);
  std::set<int> ids;
  for (int f = 0; f < mesh.numFaces && ids.size() < 2; f++)
    ids.insert(std::min<int>(mesh.faces[f].getMatID(), (int)kHighestShownId));
  if (ids.size() < 2) {
    std::string only;
    if (!ids.empty())
      only = *ids.begin() < kHighestShownId
                 ? " (every face has ID " + std::to_string(*ids.begin() + 1) + ")"
                 : " (every face has an ID above 4096)";
    return "fewer than two material IDs in the mesh of " + options.inputPath + only;
  }
  return "\"Select\" failed on the mesh of " + options.inputPath + " (out of memory)";
}

// "12 vertices and 9 faces selected of 5000; wrote OUT.obj"
std::string Answer(const Mesh& mesh, const CorvaneOptions& options) {
  return Counted(mesh.vertSel.NumberSet(), "vertex", "vertices") + " and " +
         Counted(mesh.faceSel.NumberSet(), "face", "faces") + " selected of " +
         std::to_string(mesh.numFaces) + "; wrote " + options.outputPath;
}
}  // namespace

CommandOutcome RunCorvaneInput(const Arguments& arguments, PluginFolder& plugins) {
  CorvaneOptions options;
  std::string problem = ParseOptions(arguments, options);
  if (!problem.empty()) return FailedOutcome(kExitUsage, problem);

  ObjMesh obj;
  if (!ReadMeshInput(options.inputPath, obj, problem)) return FailedOutcome(kExitUsage, problem);
  std::vector<std::string> materialNames = obj.materialNames;
  UtilityOnMesh run;
  CommandOutcome failure;
  if (!run.Open(plugins, kCorvane, options.inputPath, obj, failure)) return failure;
  TypeIntoEdit(run.page, IDC_LOWER_ID_EDIT, std::to_string(options.lowerShown));
  TypeIntoEdit(run.page, IDC_UPPER_ID_EDIT, std::to_string(options.upperShown));
  // "Select" returns true for the node exactly when it notified the node of its change.
  int notificationsBefore = run.node->NotificationCount();
  ClickControl(run.page, IDC_SELECT);
  bool result = run.node->NotificationCount() > notificationsBefore;

  // The node's object is the editable mesh itself, so the result stays in it.
  const Mesh& mesh = static_cast<TriObject*>(run.node->GetObjectRef())->mesh;
  if (!result) return FailedOutcome(kExitFailed, WhySelectRefused(mesh, options));

  StagedOutputs outputs;
  ObjWriteOptions writeOptions;
  writeOptions.vertexColors = true;
  writeOptions.materialNames = materialNames;
  writeOptions.writeMaterials = true;
  std::string temporary = outputs.Add(options.outputPath, problem);
  if (temporary.empty() || !WriteMeshFile(temporary, MeshFileKindOfPath(options.outputPath),
                                          FileStem(options.inputPath), mesh, writeOptions, problem))
    return FailedOutcome(kExitUsage, outputs.InTermsOfOutputs(problem));

  if (!options.jsonPath.empty()) {
    JsonWriter json;
    json.BeginObject();
    json.Key("result");
    json.Bool(result);
    json.Key("selectedVertices");
    WriteSetBits(json, mesh.vertSel);
    json.Key("selectedFaces");
    WriteSetBits(json, mesh.faceSel);
    json.EndObject();
    if (!outputs.Write(options.jsonPath, json.Text() + "\n", problem))
      return FailedOutcome(kExitUsage, problem);
  }
  if (!outputs.Commit(problem)) return FailedOutcome(kExitUsage, problem);
  CommandOutcome done;
  done.message = Answer(mesh, options);
  done.outputs.push_back(options.outputPath);
  if (!options.jsonPath.empty()) done.outputs.push_back(options.jsonPath);
  done.quiet = options.quiet;
  return done;
}

std::string CheckCorvaneArguments(const Arguments& arguments) {
  CorvaneOptions options;
  return ParseOptions(arguments, options);
}

int RunCorvaneCommand(const Arguments& arguments) {
  return RunInputCommand(kCorvane, RunCorvaneInput, arguments);
}
