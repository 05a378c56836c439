// Undo and redo for a scene: each state is the scene as its file would hold it (written through
// the scene-file writer with nothing selected), with the selection and the wire colours that a
// file does not keep beside it. A change is found by comparing the scene's bytes with the last
// state's, so any change counts, whoever made it; a change of the selection alone is none.
// Restoring a state loads its bytes in place of the scene's nodes, the plug-in objects made again
// through their classes.
//
// The steps are kept in memory up to a bound on their count and their bytes; the oldest go first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene/scene.h"
#include "scene/scene_file.h"
#include "scene/scene_object_classes.h"

struct SceneSnapshot {
  std::vector<uint8_t> bytes;  // the scene file, nothing selected
  std::vector<size_t>
      selected;  // positions of the selected nodes in scene order, in selection order
  std::vector<Point3> wireColors;  // per node, in scene order
};

// The scene as it stands; false, with `problem` saying why, when an object cannot be written or
// the copy does not fit in memory.
bool TakeSceneSnapshot(Scene& scene, const SceneObjectClasses& classes, SceneSnapshot& snapshot,
                       std::string& problem);
// Puts the snapshot's nodes in place of the scene's; false, with `problem` saying why, when its
// bytes do not load whole: broken, the scene stays as it was; refused by a plug-in (its own data
// written before), the nodes it refused are missing.
bool RestoreSceneSnapshot(const SceneSnapshot& snapshot, const SceneObjectClasses& classes,
                          Scene& scene, std::string& problem);

class SceneHistory {
 public:
  static const size_t kDefaultMaxSteps = 100;
  static const size_t kDefaultMaxBytes = 256u << 20;

  explicit SceneHistory(size_t maxSteps = kDefaultMaxSteps, size_t maxBytes = kDefaultMaxBytes)
      : stepLimit(maxSteps), byteLimit(maxBytes) {}

  // Starts over from the scene as it stands: no steps to undo or redo.
  void Reset(Scene& scene, const SceneObjectClasses& classes);
  // Records a change named `what` ("Create DummyHelper"): when the scene differs from the last
  // state, that state becomes the step to undo and the steps to redo go. Otherwise only the
  // selection kept with the last state follows the scene's. True when a step was recorded.
  bool Record(Scene& scene, const SceneObjectClasses& classes, const std::string& what);

  // Keeps the scene's selection with the last state, without looking for a change: for a
  // selection made since, so that undoing the next change selects what was selected before it.
  // Nothing when the scene's nodes are not the last state's in number.
  void NoteSelection(Scene& scene);

  bool CanUndo() const { return !undoSteps.empty(); }
  bool CanRedo() const { return !redoSteps.empty(); }
  // The name of the change that Undo or Redo would take back or make again ("" for none).
  std::string UndoName() const { return CanUndo() ? undoSteps.back().what : ""; }
  std::string RedoName() const { return CanRedo() ? redoSteps.back().what : ""; }
  size_t UndoCount() const { return undoSteps.size(); }

  // The scene goes back to the state before the last change, or forward to the state after the
  // last change undone. False, with the scene and the steps as they were, when there is none or
  // the state does not load (`problem` then says why). The caller records pending changes first.
  bool Undo(Scene& scene, const SceneObjectClasses& classes, std::string& problem);
  bool Redo(Scene& scene, const SceneObjectClasses& classes, std::string& problem);

  // The last state: the scene as the history knows it.
  const SceneSnapshot& Current() const { return current; }

 private:
  struct Step {
    std::string what;
    SceneSnapshot state;
  };
  bool Move(std::vector<Step>& from, std::vector<Step>& to, Scene& scene,
            const SceneObjectClasses& classes, std::string& problem);
  void Trim();

  size_t stepLimit;
  size_t byteLimit;
  std::vector<Step> undoSteps;
  std::vector<Step> redoSteps;
  SceneSnapshot current;
  bool currentKnown = false;  // false: the scene could not be written at the last look
};
