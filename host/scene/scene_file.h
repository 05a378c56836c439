// Scene files: the scene's nodes with their objects, as one scene chunk (docs/scene-file.md).
//
// Loading is all or nothing for the scene in memory: the whole file is checked and read into
// staged nodes first, and they take the scene's place only when the file was sound. A node whose
// object class no loaded plug-in provides is left out with a refusal naming the class, and the
// other nodes load. Saving writes the whole file under a temporary name and renames it over the
// old one, so a failed save leaves the previous file as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene/scene.h"
#include "scene/scene_object_classes.h"

enum class SceneFileResult {
  kOk,
  kMissing,       // the file does not exist
  kUnreadable,    // it cannot be read
  kBroken,        // it is not a sound scene file: nothing was loaded
  kNodesRefused,  // nodes of unknown classes were left out; the others loaded
  kNotSaved,      // an object of the scene could not be written
  kUnwritable,    // the file cannot be written
  kTooLarge,      // the scene's bytes do not fit in memory
};

// What the file held for one node, whether it loaded or not, in file order.
struct SceneFileNode {
  size_t offset = 0;  // of the node chunk
  std::string name;
  Matrix3 nodeTM;
  bool selected = false;
  bool frozen = false;
  bool hasMaterial = false;
  std::string materialName;
  SClass_ID superclass = 0;
  Class_ID classId;
  std::string className;  // the object's GetClassName; empty when it was not loaded
  bool loaded = false;
  // The object's own chunk, by offset into the file; no data chunk gives a size of 0.
  size_t dataOffset = 0;
  size_t dataSize = 0;  // the whole chunk, header included
};

struct SceneFileReport {
  std::string problem;                // kMissing ... kUnwritable: one line saying why
  std::vector<std::string> refusals;  // kNodesRefused: one line per node left out
  std::vector<SceneFileNode> nodes;   // after a load that was not kBroken
};

// The file's bytes for the scene's live nodes in order.
SceneFileResult WriteSceneBytes(Scene& scene, const SceneObjectClasses& classes,
                                std::vector<uint8_t>& bytes, std::string& problem);
SceneFileResult SaveSceneFile(Scene& scene, const SceneObjectClasses& classes,
                              const std::string& path, std::string& problem);

// Loads the bytes into the scene (see above); on kBroken the scene is unchanged and `problem`
// names the offset and what is wrong there.
SceneFileResult LoadSceneBytes(const std::vector<uint8_t>& bytes, const SceneObjectClasses& classes,
                               Scene& scene, SceneFileReport& report);
SceneFileResult LoadSceneFile(const std::string& path, const SceneObjectClasses& classes,
                              Scene& scene, SceneFileReport& report);
