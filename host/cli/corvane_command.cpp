// plughost corvane IN.obj OUT.obj [--range LO HI] [--json FILE]
//
// Puts the mesh of IN.obj in the scene as a selected editable mesh, opens corvane, sets its two
// spinners as a user would, presses "Select", and writes the mesh with its vertex colours.
#include <string>
#include <vector>

#include "cli_support.h"
#include "commands.h"
#include "host.h"
#include "obj_file.h"
#include "scene_objects.h"
#include "ui_input.h"
#include "corvane/resource.h"

namespace {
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
  return "";
}

void WriteSetBits(JsonWriter& json, const BitArray& bits) {
  json.BeginArray();
  for (int i = 0; i < bits.GetSize(); i++)
    if (bits[i]) json.Number(i);
  json.EndArray();
}

}  // namespace

int RunCorvaneCommand(const Arguments& arguments) {
  CorvaneOptions options;
  std::string usageProblem = ParseOptions(arguments, options);
  if (!usageProblem.empty()) return UsageError("corvane: " + usageProblem);

  ObjMesh obj;
  std::string error;
  if (!ReadObjFile(options.inputPath, obj, error)) return UsageError("corvane: " + error);

  Host host;
  host.LoadPlugins();
  if (!host.plugins.Find("corvane")) return UsageError("corvane: corvane.dlu could not be loaded");
  TriObject* object = NewEditableMesh(obj.mesh);
  if (!object)
    return UsageError("corvane: " + DescribeTooLargeMesh(options.inputPath, obj.mesh.numFaces));
  obj.mesh.FreeAll();  // the scene's object holds its own copy
  const std::string nodeName = FileStem(options.inputPath);
  HostNode* node = host.scene.AddNode(object, nodeName);
  host.scene.Select(node);

  if (!host.OpenUtility("corvane") || !host.UtilityPage())
    return UsageError("corvane: the utility's panel could not be opened");
  HWND page = host.UtilityPage();
  TypeIntoEdit(page, IDC_LOWER_ID_EDIT, std::to_string(options.lowerShown));
  TypeIntoEdit(page, IDC_UPPER_ID_EDIT, std::to_string(options.upperShown));
  // "Select" returns true for the node exactly when it notified the node of its change.
  int notificationsBefore = node->NotificationCount();
  ClickControl(page, IDC_SELECT);
  bool result = node->NotificationCount() > notificationsBefore;

  // The node's object is the editable mesh itself, so the result stays in it.
  const Mesh& mesh = static_cast<TriObject*>(node->GetObjectRef())->mesh;
  ObjWriteOptions writeOptions;
  writeOptions.vertexColors = true;
  writeOptions.materialNames = obj.materialNames;
  writeOptions.writeMaterials = true;
  if (!WriteObjFile(options.outputPath, mesh, writeOptions, error))
    return UsageError("corvane: " + error);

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
    if (!json.WriteFile(options.jsonPath))
      return UsageError("corvane: cannot write " + options.jsonPath);
  }
  return result ? 0 : 1;
}
