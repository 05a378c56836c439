/*
 * Carries the steps that scene commands share: locking, loading and saving the scene file, looking
 * up classes, and driving the dummy helper's creation and the colour picker. The file steps turn a
 * result into an exit code, with kExitDone for success and any message sent through SceneFailure,
 * so a caller can return the code as it is. An editing command opens with the lock, changes
 * host.scene and then saves, keeping the lock throughout. Loading and saving look up classes in
 * host.plugins, so the plug-ins have to be loaded first.
 */
#include "cli/scene/scene_support.h"

#include <colordlg.h>

#include "cli/command_rules.h"
#include "fennock/dummy_helper_ids.h"
#include "fennock/resource.h"
#include "panels/create_mode.h"

// Puts "scene " before the command, so "dump" is reported as "scene dump".
int SceneFailure(const std::string& command, int exitCode, const std::string& problem) {
  return CommandFailure("scene " + command, exitCode, problem);
}

int LockSceneFile(const std::string& command, const std::string& path, FileLock& lock) {
  std::string problem;
  // Waits up to kSceneLockWaitMs. A file still held by another command gives kExitFailed, while a
  // lock that cannot be taken at all gives kExitUsage, as an unwritable path does.
  switch (lock.Take(path, kSceneLockWaitMs, problem)) {
    case FileLockResult::kOk: return kExitDone;
    case FileLockResult::kBusy:
      return SceneFailure(command, kExitFailed, path + " is in use by another command");
    case FileLockResult::kNotTaken: break;
  }
  return SceneFailure(command, kExitUsage, "cannot write " + path + ": " + problem);
}

int OpenSceneFile(const std::string& command, Host& host, const std::string& path,
                  bool missingIsEmpty) {
  SceneObjectClasses classes(host.plugins);
  SceneFileReport report;
  switch (LoadSceneFile(path, classes, host.scene, report)) {
    case SceneFileResult::kOk: return kExitDone;
    case SceneFileResult::kMissing:
      // With missingIsEmpty the host scene is left as the caller had it, and no message is
      // printed.
      return missingIsEmpty ? kExitDone : SceneFailure(command, kExitUsage, report.problem);
    // A file that is not a sound scene file is an unreadable input, as a broken mesh is; one
    // whose nodes need plug-ins the host does not have is refused.
    case SceneFileResult::kBroken:
      return SceneFailure(command, kExitUsage, path + ": " + report.problem);
    case SceneFileResult::kNodesRefused:
      return SceneFailure(command, kExitFailed, path + ": " + report.problem);
    default: return SceneFailure(command, kExitUsage, report.problem);
  }
}

int OpenSceneFileToEdit(const std::string& command, Host& host, const std::string& path,
                        bool missingIsEmpty, FileLock& lock) {
  // The lock is taken before the file is read, so no other command that takes it can change the
  // file between this read and the caller's save. The caller owns the lock and must keep it alive
  // until then.
  int locked = LockSceneFile(command, path, lock);
  if (locked != kExitDone) return locked;
  return OpenSceneFile(command, host, path, missingIsEmpty);
}

int SaveSceneFileFor(const std::string& command, Host& host, const std::string& path) {
  SceneObjectClasses classes(host.plugins);
  std::string problem;
  switch (SaveSceneFile(host.scene, classes, path, problem)) {
    case SceneFileResult::kOk: return kExitDone;
    case SceneFileResult::kUnwritable: return SceneFailure(command, kExitUsage, problem);
    case SceneFileResult::kTooLarge:
      return SceneFailure(command, kExitUsage, path + ": too large for memory");
    default: return SceneFailure(command, kExitFailed, "cannot save " + path + ": " + problem);
  }
}

int RefuseTakenName(const std::string& command, Host& host, const std::string& path,
                    const std::string& name) {
  // An empty name is let through without a lookup, as no particular name was asked for.
  if (name.empty() || !host.scene.FindNode(name)) return kExitDone;
  return SceneFailure(command, kExitFailed, "a node named " + name + " is already in " + path);
}

// Compares both ids and returns the first match in load order, or null when no loaded plug-in has
// the class. The descriptor still belongs to the plug-in.
ClassDesc* FindClassDesc(const Host& host, SClass_ID superclass, Class_ID id) {
  for (const LoadedPlugin& plugin : host.plugins.Loaded())
    if (plugin.classDesc->SuperClassID() == superclass && plugin.classDesc->ClassID() == id)
      return plugin.classDesc;
  return nullptr;
}

bool StartDummyCreation(Host& host) {
  const Class_ID dummyId(kDummyHelperClassIdA, kDummyHelperClassIdB);
  // The class is found by its id, but create mode is started by category and name, so both are
  // taken from the matching entry. The result is false when no helper class has that id.
  for (const CreatableClass& entry : HelperClasses(host.plugins))
    if (entry.descriptor->ClassID() == dummyId)
      return host.StartCreateMode(entry.category, entry.name);
  return false;
}

bool PickColor(HWND rollup, DialogDriver& dialogs, const int* color) {
  // The answer is queued before the click, because SendMessage may not return while the picker is
  // open. color must point to three values, red, green and blue, that stay valid until the step
  // runs; only the pointer is captured.
  dialogs.Then([color](HWND picker) {
    SetDlgItemInt(picker, COLOR_RED, color[0], FALSE);
    SetDlgItemInt(picker, COLOR_GREEN, color[1], FALSE);
    SetDlgItemInt(picker, COLOR_BLUE, color[2], FALSE);
    PressDialogButton(picker, IDOK);
  });
  HWND swatch = GetDlgItem(rollup, IDC_OBJECT_COLOR);
  SendMessageA(swatch, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  SendMessageA(swatch, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  // An empty queue shows that the picker opened and the step ran. Steps queued earlier and still
  // waiting would also make this false.
  return dialogs.PendingCount() == 0;
}
