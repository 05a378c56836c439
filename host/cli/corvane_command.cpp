// plughost corvane IN.obj OUT.obj [--range LO HI] [--json FILE]
//
// Puts the mesh of IN.obj in the scene as a selected editable mesh, opens corvane, sets its two
// spinners as a user would, presses "Select", and writes the mesh with its vertex colours. When
// "Select" refuses the mesh, nothing is written and the reason is the one line on stderr.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "cli/cli_support.h"
#include "cli/command_rules.h"
#include "cli/commands.h"
#include "corvane/resource.h"
#include "drive/ui_input.h"
#include "files/file_names.h"
#include "formats/obj_file.h"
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
    } else if (argument.size() > 1 && argument[0] == '-') {
      return "unknown option " + argument;
    } else {
      paths.push_back(argument);
    }
  }
  if (paths.size() != 2)
    return "needs IN.obj and OUT.obj (plughost corvane IN.obj OUT.obj [--range LO HI] [--json "
           "FILE])";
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
}  // namespace

int RunCorvaneCommand(const Arguments& arguments) {
  CorvaneOptions options;
  std::string usageProblem = ParseOptions(arguments, options);
  if (!usageProblem.empty()) return CommandFailure(kCorvane, kExitUsage, usageProblem);

  ObjMesh obj;
  std::string problem;
  if (!ReadObjFile(options.inputPath, obj, problem))
    return CommandFailure(kCorvane, kExitUsage, problem);

  Host host;
  host.LoadPlugins();
  if (!host.plugins.Find("corvane"))
    return CommandFailure(kCorvane, kExitFailed, PluginNotLoaded(host.plugins, "corvane.dlu"));
  TriObject* object = NewEditableMesh(std::move(obj.mesh));
  if (!object)
    return CommandFailure(kCorvane, kExitUsage,
                          DescribeTooLargeMesh(options.inputPath, obj.mesh.numFaces));
  obj.mesh.FreeAll();  // the scene's object holds its own copy
  const std::string nodeName = FileStem(options.inputPath);
  HostNode* node = host.scene.AddNode(object, nodeName);
  host.scene.Select(node);

  if (!host.OpenUtility("corvane") || !host.UtilityPage())
    return CommandFailure(kCorvane, kExitFailed, "the utility's panel could not be opened");
  HWND page = host.UtilityPage();
  TypeIntoEdit(page, IDC_LOWER_ID_EDIT, std::to_string(options.lowerShown));
  TypeIntoEdit(page, IDC_UPPER_ID_EDIT, std::to_string(options.upperShown));
  // "Select" returns true for the node exactly when it notified the node of its change.
  int notificationsBefore = node->NotificationCount();
  ClickControl(page, IDC_SELECT);
  bool result = node->NotificationCount() > notificationsBefore;

  // The node's object is the editable mesh itself, so the result stays in it.
  const Mesh& mesh = static_cast<TriObject*>(node->GetObjectRef())->mesh;
  if (!result) return CommandFailure(kCorvane, kExitFailed, WhySelectRefused(mesh, options));

  StagedOutputs outputs;
  ObjWriteOptions writeOptions;
  writeOptions.vertexColors = true;
  writeOptions.materialNames = obj.materialNames;
  writeOptions.writeMaterials = true;
  std::string temporary = outputs.Add(options.outputPath, problem);
  if (temporary.empty() || !WriteObjFile(temporary, mesh, writeOptions, problem))
    return CommandFailure(kCorvane, kExitUsage, outputs.InTermsOfOutputs(problem));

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
      return CommandFailure(kCorvane, kExitUsage, problem);
  }
  return CommitOutputs(kCorvane, outputs);
}
