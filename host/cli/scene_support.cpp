/*
 * Loads and saves a scene file for the scene commands, turning each SceneFileResult into an exit
 * code and one line on stderr. Loading and saving both build their class table from host.plugins,
 * so the plug-ins have to be loaded before either is called.
 */
#include "scene_support.h"

#include <cstdio>

// Hands the exit code back so that a caller can report and leave in one return statement.
int SceneFailure(const std::string& command, int exitCode, const std::string& message) {
  fprintf(stderr, "plughost: scene %s: %s\n", command.c_str(), message.c_str());
  return exitCode;
}

int OpenSceneFile(const std::string& command, Host& host, const std::string& path,
                  bool missingIsEmpty) {
  SceneObjectClasses classes(host.plugins);
  SceneFileReport report;
  switch (LoadSceneFile(path, classes, host.scene, report)) {
    case SceneFileResult::kOk: return 0;
    case SceneFileResult::kMissing:
      // With `missingIsEmpty` a missing file is a success without any message.
      return missingIsEmpty ? 0 : SceneFailure(command, 2, report.problem);
    case SceneFileResult::kBroken:
    case SceneFileResult::kNodesRefused:
      return SceneFailure(command, 1, path + ": " + report.problem);
    default: return SceneFailure(command, 2, report.problem);
  }
}

int SaveSceneFileFor(const std::string& command, Host& host, const std::string& path) {
  SceneObjectClasses classes(host.plugins);
  std::string problem;
  // Only an unwritable file gives 2; every other failure to save counts as a failed operation and
  // gives 1.
  switch (SaveSceneFile(host.scene, classes, path, problem)) {
    case SceneFileResult::kOk: return 0;
    case SceneFileResult::kUnwritable: return SceneFailure(command, 2, problem);
    default: return SceneFailure(command, 1, "cannot save " + path + ": " + problem);
  }
}

// Both IDs must match, and the first match in the order of Loaded() wins. The pointer is the one
// the plug-in's record holds, not a copy.
ClassDesc* FindClassDesc(const Host& host, SClass_ID superclass, Class_ID id) {
  for (const LoadedPlugin& plugin : host.plugins.Loaded())
    if (plugin.classDesc->SuperClassID() == superclass && plugin.classDesc->ClassID() == id)
      return plugin.classDesc;
  return nullptr;
}
