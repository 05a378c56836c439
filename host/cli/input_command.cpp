/*
 * Lets a command's run report through a CommandOutcome instead of printing, and gives it plug-ins
 * and a host to work on. Loaded keeps the calls made during loading, and HostForRun replays them
 * into the host it has just made or cleared. UtilityOnMesh::Open builds on both, moving the mesh
 * into that host's scene before it opens the panel. The pointers it leaves lead into the plug-in
 * folder's host, so they must not be used after the next HostForRun.
 */
#include "cli/input_command.h"

#include <cstdio>
#include <new>
#include <utility>

#include "cli/batch.h"
#include "files/file_names.h"
#include "formats/mesh_file.h"
#include "host.h"
#include "scene/scene_objects.h"

CommandOutcome FailedOutcome(int exitCode, const std::string& problem) {
  CommandOutcome outcome;
  outcome.exitCode = exitCode;
  outcome.message = problem;
  return outcome;
}

PluginFolder::PluginFolder(const std::string& library) : library(library) {}
PluginFolder::~PluginFolder() = default;

PluginLoader& PluginFolder::Loaded() {
  if (!loader) {
    // Must exist before the load and be read after it. It ends with this block, so its calls are
    // kept in loadCalls.
    HostCallRecorder recorder;
    loader.reset(new PluginLoader);
    if (library.empty())
      loader->LoadFolder(DefaultPluginFolder());
    else
      loader->LoadFromFolder(DefaultPluginFolder(), library);
    loadCalls = recorder.Calls();
  }
  return *loader;
}

Host& PluginFolder::HostForRun() {
  if (host)
    host->Clear();
  else
    host.reset(new Host(Loaded()));
  // loadCalls is filled by now on either path, since the first host could not be made without
  // Loaded().
  for (const HostCall& call : loadCalls)
    host->recorder.RecordText(call.name.c_str(), call.arguments);
  return *host;
}

int RunInputCommand(const char* command, InputCommandRun run, const Arguments& arguments) {
  const BatchableCommand* batchable = FindBatchableCommand(command);
  PluginFolder plugins(batchable ? batchable->pluginFile : "");
  CommandOutcome outcome = run(arguments, plugins);
  if (outcome.exitCode != kExitDone)
    return CommandFailure(command, outcome.exitCode, outcome.message);
  if (!outcome.quiet && !outcome.message.empty()) printf("%s\n", outcome.message.c_str());
  return kExitDone;
}

bool ReadMeshInput(const std::string& path, ObjMesh& input, std::string& problem) {
  return ReadMeshFile(path, input, problem);
}

bool UtilityOnMesh::Open(PluginFolder& plugins, const std::string& utility,
                         const std::string& inputPath, ObjMesh& input, CommandOutcome& failure) {
  PluginLoader& loaded = plugins.Loaded();
  // Looked up before a host is made or the mesh is moved, so a missing utility leaves `input`
  // untouched.
  if (!loaded.Find(utility)) {
    failure = FailedOutcome(kExitFailed, PluginNotLoaded(loaded, utility + ".dlu"));
    return false;
  }
  host = &plugins.HostForRun();
  host->ip.SetViewportRedraw(false);
  // The scene's object takes the mesh's arrays over; the mesh stays as it was when it cannot.
  TriObject* object = NewEditableMesh(std::move(input.mesh));
  if (!object) {
    // numFaces can still be read after the std::move above because a failed NewEditableMesh leaves
    // the mesh in place.
    failure = FailedOutcome(kExitUsage, DescribeTooLargeMesh(inputPath, input.mesh.numFaces));
    return false;
  }
  node = host->scene.AddNode(object, FileStem(inputPath));
  host->scene.Select(node);
  if (!host->OpenUtility(utility) || !host->UtilityPage()) {
    failure = FailedOutcome(kExitFailed, "the utility's panel could not be opened");
    return false;
  }
  // Set last: after a false return `host` and `node` may already be filled, so only true vouches
  // for all three.
  page = host->UtilityPage();
  return true;
}

bool IsQuietOption(const std::string& argument) { return argument == "--quiet"; }
