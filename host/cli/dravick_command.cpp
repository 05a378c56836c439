// plughost dravick IN.obj OUTDIR [--keep] [--json FILE] [--quiet]: splits the mesh of an OBJ file
// by material ID through the real dravick.dlu, as a user would in the Utilities panel, and writes
// one OBJ file per piece into OUTDIR, made with its missing parents (and removed again when the
// run fails). IN may also be a .gltf or .glb file (formats/mesh_file.h); an OUT named .gltf or
// .glb is one glTF file holding every piece as a node with its transform.
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "cli/cli_support.h"
#include "cli/command_rules.h"
#include "cli/commands.h"
#include "cli/input_command.h"
#include "dravick/resource.h"
#include "drive/ui_input.h"
#include "files/file_names.h"
#include "formats/gltf_file.h"
#include "formats/mesh_file.h"
#include "host.h"
#include "scene/scene_objects.h"

namespace {
const char* const kDravick = "dravick";

struct DravickOptions {
  std::string input;
  std::string outputFolder;
  bool keep = false;
  std::string jsonPath;  // empty: no JSON file
  bool quiet = false;
};

// False, with the message to show, when the arguments are not a valid use of the command.
bool ParseOptions(const Arguments& arguments, DravickOptions& options, std::string& problem) {
  std::vector<std::string> positional;
  for (size_t i = 0; i < arguments.size(); i++) {
    const std::string& argument = arguments[i];
    if (argument == "--keep") {
      options.keep = true;
    } else if (argument == "--json") {
      if (i + 1 >= arguments.size()) {
        problem = "--json needs a file name";
        return false;
      }
      options.jsonPath = arguments[++i];
    } else if (IsQuietOption(argument)) {
      options.quiet = true;
    } else if (argument.size() > 2 && argument.compare(0, 2, "--") == 0) {
      problem = "unknown option " + argument;
      return false;
    } else {
      positional.push_back(argument);
    }
  }
  if (positional.size() != 2) {
    problem =
        "usage: plughost dravick IN.obj|IN.gltf|IN.glb OUTDIR|OUT.gltf|OUT.glb [--keep] [--json "
        "FILE] [--quiet]";
    return false;
  }
  options.input = positional[0];
  options.outputFolder = positional[1];
  problem = CheckCommandPaths({{options.input}, {options.outputFolder}, options.jsonPath});
  return problem.empty();
}

Mesh& MeshOf(HostNode* node) { return static_cast<TriObject*>(node->GetObjectRef())->mesh; }

// The debug lines the host received, without their line ends.
std::vector<std::string> DebugLines(const HostCallRecorder& recorder) {
  std::vector<std::string> lines;
  for (const HostCall& call : recorder.Calls()) {
    if (call.name != "DebugPrint") continue;
    std::string line = call.arguments;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string JsonReport(const std::vector<HostNode*>& pieces, const Host& host) {
  JsonWriter json;
  json.BeginObject();
  json.Key("pieces");
  json.BeginArray();
  for (HostNode* piece : pieces) {
    const Mesh& mesh = MeshOf(piece);
    json.BeginObject();
    json.Key("name");
    json.String(piece->GetName());
    json.Key("materialId");
    json.Number(mesh.numFaces > 0 ? mesh.getFaceMtlIndex(0) : 0);
    json.Key("vertices");
    json.Number(mesh.numVerts);
    json.Key("faces");
    json.Number(mesh.numFaces);
    json.Key("textureVertices");
    json.Number(mesh.numTVerts);
    json.EndObject();
  }
  json.EndArray();
  json.Key("nodes");
  json.BeginArray();
  for (HostNode* node : host.scene.Nodes()) json.String(node->GetName());
  json.EndArray();
  json.Key("debug");
  json.BeginArray();
  for (const std::string& line : DebugLines(host.recorder)) json.String(line);
  json.EndArray();
  json.EndObject();
  return json.Text() + "\n";
}

// Stages the pieces as the nodes of one glTF file. Done, or the failure (exit 2).
CommandOutcome StageGltfOutput(const DravickOptions& options, const std::vector<HostNode*>& pieces,
                               const std::vector<std::string>& materialNames,
                               StagedOutputs& outputs) {
  GltfScene scene;
  scene.materialNames = materialNames;
  for (HostNode* piece : pieces) {
    GltfNode node;
    node.name = piece->GetName();
    node.transform = piece->GetObjectTM(0, nullptr);
    node.mesh = &MeshOf(piece);
    scene.nodes.push_back(node);
  }
  GltfFormat format;
  GltfFormatOfPath(options.outputFolder, format);
  std::string bytes, problem;
  if (!WriteGltfBytes(scene, format, bytes, problem))
    return FailedOutcome(kExitUsage, options.outputFolder + ": " + problem);
  if (!outputs.Write(options.outputFolder, bytes, problem))
    return FailedOutcome(kExitUsage, problem);
  return CommandOutcome();
}

// Stages one OBJ file per piece in the output folder (or one glTF file of them all), and the
// report; fills `paths` with the pieces' files. Done, or the failure (exit 2).
CommandOutcome StageOutputs(const DravickOptions& options, const std::vector<HostNode*>& pieces,
                            const std::vector<std::string>& materialNames, const Host& host,
                            StagedOutputs& outputs, std::vector<std::string>& paths) {
  std::string problem;
  if (MeshFileKindOfPath(options.outputFolder) != MeshFileKind::kObj) {
    CommandOutcome staged = StageGltfOutput(options, pieces, materialNames, outputs);
    if (staged.exitCode != kExitDone) return staged;
    paths.push_back(options.outputFolder);
    if (!options.jsonPath.empty() &&
        !outputs.Write(options.jsonPath, JsonReport(pieces, host), problem))
      return FailedOutcome(kExitUsage, problem);
    return staged;
  }
  if (!outputs.MakeFolders(options.outputFolder, problem))
    return FailedOutcome(kExitUsage, problem);
  for (HostNode* piece : pieces)
    paths.push_back(JoinedPath(options.outputFolder, std::string(piece->GetName()) + ".obj"));
  if (!options.jsonPath.empty()) {
    problem = JsonNamesAnotherFile(options.jsonPath, paths, "output");
    if (!problem.empty()) return FailedOutcome(kExitUsage, problem);
  }
  for (size_t i = 0; i < pieces.size(); i++) {
    std::string temporary = outputs.Add(paths[i], problem);
    if (temporary.empty() ||
        !WriteObjFile(temporary, MeshOf(pieces[i]), ObjWriteOptions(), problem))
      return FailedOutcome(kExitUsage, outputs.InTermsOfOutputs(problem));
  }
  if (!options.jsonPath.empty() &&
      !outputs.Write(options.jsonPath, JsonReport(pieces, host), problem))
    return FailedOutcome(kExitUsage, problem);
  return CommandOutcome();
}

// "3 pieces written to OUTDIR: box_ID_1.obj, box_ID_2.obj, box_ID_5.obj"
std::string Answer(const DravickOptions& options, size_t pieceCount,
                   const std::vector<std::string>& paths) {
  std::string answer =
      Counted((long long)pieceCount, "piece", "pieces") + " written to " + options.outputFolder;
  if (MeshFileKindOfPath(options.outputFolder) != MeshFileKind::kObj) return answer;
  for (size_t i = 0; i < paths.size(); i++) answer += (i == 0 ? ": " : ", ") + FileNameOf(paths[i]);
  return answer;
}
}  // namespace

CommandOutcome RunDravickInput(const Arguments& arguments, PluginFolder& plugins) {
  DravickOptions options;
  std::string problem;
  if (!ParseOptions(arguments, options, problem)) return FailedOutcome(kExitUsage, problem);
  ObjMesh input;
  if (!ReadMeshInput(options.input, input, problem)) return FailedOutcome(kExitUsage, problem);

  UtilityOnMesh run;
  CommandOutcome failure;
  if (!run.Open(plugins, kDravick, options.input, input, failure)) return failure;
  Host& host = *run.host;
  if (options.keep) ClickControl(run.page, IDC_KEEP_ORIGINALS);

  std::vector<HostNode*> before = host.scene.Nodes();
  std::set<HostNode*> existing(before.begin(), before.end());
  ClickControl(run.page, IDC_SPLIT_OBJECTS);
  std::vector<HostNode*> pieces;
  for (HostNode* node : host.scene.Nodes())
    if (!existing.count(node)) pieces.push_back(node);

  StagedOutputs outputs;
  std::vector<std::string> paths;
  CommandOutcome staged = StageOutputs(options, pieces, input.materialNames, host, outputs, paths);
  if (staged.exitCode != kExitDone) return staged;
  if (!outputs.Commit(problem)) return FailedOutcome(kExitUsage, problem);
  CommandOutcome done;
  done.message = Answer(options, pieces.size(), paths);
  done.outputs = paths;
  if (!options.jsonPath.empty()) done.outputs.push_back(options.jsonPath);
  done.quiet = options.quiet;
  return done;
}

std::string CheckDravickArguments(const Arguments& arguments) {
  DravickOptions options;
  std::string problem;
  ParseOptions(arguments, options, problem);
  return problem;
}

int RunDravickCommand(const Arguments& arguments) {
  return RunInputCommand(kDravick, RunDravickInput, arguments);
}
