// What the scene commands share: opening and saving the scene file with the exit codes of
// plughost (command_rules.h: 0 done, 1 the scene's nodes refused or the operation failed, 2 bad
// usage, an unreadable or broken file, or an output that cannot be written), each failure one
// line on stderr.
#pragma once

#include <string>

#include "cli/command_rules.h"
#include "drive/dialog_driver.h"
#include "files/file_lock.h"
#include "host.h"
#include "scene/scene_file.h"

// "plughost: scene COMMAND: message" on stderr; returns exitCode.
int SceneFailure(const std::string& command, int exitCode, const std::string& problem);

// How long a command that changes a scene waits for another one on the same scene to finish.
const unsigned kSceneLockWaitMs = 60000;

// Holds the scene file for the whole read-change-write of a command that changes it, so that
// commands on one scene take turns and none loses another's change: 0 once `lock` holds it;
// after the message, 1 "SCENE is in use by another command" when another held it for longer
// than kSceneLockWaitMs, 2 when no lock can be made beside the file ("cannot write SCENE: ...").
int LockSceneFile(const std::string& command, const std::string& path, FileLock& lock);

// Loads the scene file into host.scene with the loaded plug-ins' classes. 0 when it loaded, and
// when it does not exist and `missingIsEmpty` (the scene stays empty); otherwise the exit code,
// after the message: 2 for a file that cannot be read or is not a sound scene file, 1 for one
// with nodes of classes no loaded plug-in provides (a command that saves would lose them).
int OpenSceneFile(const std::string& command, Host& host, const std::string& path,
                  bool missingIsEmpty);
// What every command that changes a scene does first: takes the lock of LockSceneFile (held
// until `lock` goes, after the save), then opens the scene as OpenSceneFile does. The plug-ins
// are loaded before, outside the lock: only the read-change-write of the file takes turns. 0, or
// the exit code of the step that failed, after its message.
int OpenSceneFileToEdit(const std::string& command, Host& host, const std::string& path,
                        bool missingIsEmpty, FileLock& lock);

// Saves host.scene over the file: 0, 1 when an object could not be written, 2 when the file
// cannot be. A failure leaves the old file as it was.
int SaveSceneFileFor(const std::string& command, Host& host, const std::string& path);

// 0 when `name` is "" or no node of host.scene has it; else 1 after "a node named NAME is already
// in SCENE": a second node of a name would make every later command that names it ambiguous.
int RefuseTakenName(const std::string& command, Host& host, const std::string& path,
                    const std::string& name);

// The class descriptor of the loaded plug-in whose class this is, or null.
ClassDesc* FindClassDesc(const Host& host, SClass_ID superclass, Class_ID id);

// Starts create mode on DummyHelper as the create panel lists it (by its category and name);
// false when fennock's class is not loaded.
bool StartDummyCreation(Host& host);
// Clicks the colour swatch of DummyHelper's rollup and answers its picker with the colour's
// bytes (red, green, blue). False when no picker showed.
bool PickColor(HWND rollup, DialogDriver& dialogs, const int* color);
