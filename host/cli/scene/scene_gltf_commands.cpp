// plughost scene export SCENE OUT.gltf|OUT.glb [--helpers empties|lines] and the glTF half of
// plughost scene import SCENE IN.gltf|IN.glb: a scene file's nodes out to glTF and back, as
// scene_gltf.h and formats/gltf_file.h describe.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/command_rules.h"
#include "cli/scene/scene_commands.h"
#include "cli/scene/scene_support.h"
#include "formats/gltf_file.h"
#include "scene/scene_gltf.h"

namespace {
const char* const kExport = "export";
const char* const kImport = "import";

// Empty when the arguments are sound, else what is wrong with them.
std::string ParseExportOptions(const Arguments& arguments, std::string& scenePath,
                               std::string& outputPath, GltfHelpers& helpers) {
  std::vector<std::string> paths;
  for (size_t i = 0; i < arguments.size(); i++) {
    const std::string& argument = arguments[i];
    if (argument == "--helpers") {
      // The bounds check keeps a trailing --helpers from reading past the end; ++i consumes the
      // value so that it is not taken for a path.
      const std::string value = i + 1 < arguments.size() ? arguments[++i] : "";
      if (value == "empties")
        helpers = GltfHelpers::kEmpties;
      else if (value == "lines")
        helpers = GltfHelpers::kLines;
      else
        return "--helpers takes empties or lines";
    } else if (argument.size() > 1 && argument[0] == '-') {
      // A lone "-" is not an option: the size test lets it through as a path.
      return "unknown option " + argument;
    } else {
      paths.push_back(argument);
    }
  }
  if (paths.size() != 2)
    return "needs SCENE and OUT.gltf or OUT.glb (plughost scene export SCENE OUT.gltf|OUT.glb "
           "[--helpers empties|lines])";
  // The two paths are set only once their count is right, whereas helpers may already have changed
  // when a later argument is refused.
  scenePath = paths[0];
  outputPath = paths[1];
  GltfFormat format;
  if (!GltfFormatOfPath(outputPath, format)) return outputPath + ": not a .gltf or .glb name";
  return CheckCommandPaths({{scenePath}, {outputPath}, ""});
}
}  // namespace

// Goes from scene file to host scene to GltfScene to bytes, and stops at the first step that
// fails. A scene that cannot be converted or encoded gives kExitFailed; bad arguments or an output
// that cannot be written give kExitUsage.
int RunSceneExport(const Arguments& arguments) {
  std::string scenePath, outputPath;
  GltfHelpers helpers = GltfHelpers::kEmpties;
  std::string problem = ParseExportOptions(arguments, scenePath, outputPath, helpers);
  if (!problem.empty()) return SceneFailure(kExport, kExitUsage, problem);

  Host host;
  host.LoadPlugins();
  // false makes a missing scene file a failure, since there would be nothing to export.
  int opened = OpenSceneFile(kExport, host, scenePath, false);
  if (opened != kExitDone) return opened;
  GltfScene gltf;
  // GltfOfScene fills this next to gltf, and it stays in scope until the bytes have been written.
  std::vector<OwnedObject> converted;
  SceneObjectClasses classes(host.plugins);
  if (!GltfOfScene(host.scene, classes, helpers, gltf, converted, problem))
    return SceneFailure(kExport, kExitFailed, problem);
  GltfFormat format;
  // The result can be ignored because ParseExportOptions has already refused a name that has no
  // format.
  GltfFormatOfPath(outputPath, format);
  // The whole output is built in memory first, so a failure while encoding leaves an existing
  // output file as it was.
  std::string bytes;
  if (!WriteGltfBytes(gltf, format, bytes, problem))
    return SceneFailure(kExport, kExitFailed, problem);
  if (!ReplaceWholeFile(outputPath, bytes, problem))
    return SceneFailure(kExport, kExitUsage, problem);
  return kExitDone;
}

int RunSceneImportGltf(const std::string& scenePath, const std::string& gltfPath) {
  GltfScene gltf;
  std::string problem;
  // The glTF file is read before the scene is locked, so an unreadable one costs no plug-in
  // loading and never holds up another command.
  if (!ReadGltfFile(gltfPath, gltf, problem)) return SceneFailure(kImport, kExitUsage, problem);

  Host host;
  host.LoadPlugins();
  FileLock lock;  // held until the scene is saved
  // true lets a missing scene file count as an empty scene, so an import can start a new one.
  int opened = OpenSceneFileToEdit(kImport, host, scenePath, true, lock);
  if (opened != kExitDone) return opened;
  std::vector<HostNode*> added;
  // Starts with the reader's notes and is handed to AddGltfNodes as well, so both stages report
  // through one list.
  std::vector<std::string> notes = gltf.notes;
  SceneObjectClasses classes(host.plugins);
  // Failing here returns before the save, so nodes already added to the host scene never reach the
  // file.
  if (!AddGltfNodes(host.scene, classes, gltf, added, notes, problem))
    return SceneFailure(kImport, kExitFailed, gltfPath + ": " + problem);
  // Notes go to standard error, which leaves standard output with nothing but node names.
  for (const std::string& note : notes)
    fprintf(stderr, "plughost: scene import: %s: %s\n", gltfPath.c_str(), note.c_str());
  int saved = SaveSceneFileFor(kImport, host, scenePath);
  // The names are printed only after a successful save, so a listed node is one that the file now
  // holds.
  if (saved == kExitDone)
    for (HostNode* node : added) printf("%s\n", node->GetName());
  return saved;
}
