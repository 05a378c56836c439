/*
 * Keeps undo and redo as whole copies of the scene in scene file form, with selection and wire
 * colours beside the bytes. `current` holds the scene as last seen; Record compares a new copy
 * with it and, when the bytes differ, moves the old one onto the undo list. Undo and Redo are one
 * Move with the lists swapped. Reset has to come before the first change, or Record has no earlier
 * state to keep.
 */
#include "scene/scene_history.h"

#include <algorithm>
#include <new>

namespace {
// Positions are kept because a restore replaces the nodes and pointers to them would dangle. With
// nodes A, B, C and a selection of C then A, the result is 2, 0.
std::vector<size_t> SelectedPositions(Scene& scene) {
  std::vector<HostNode*> nodes = scene.Nodes();
  std::vector<size_t> positions;
  for (HostNode* selected : scene.Selection()) {
    auto at = std::find(nodes.begin(), nodes.end(), selected);
    if (at != nodes.end()) positions.push_back((size_t)(at - nodes.begin()));
  }
  return positions;
}
}  // namespace

bool TakeSceneSnapshot(Scene& scene, const SceneObjectClasses& classes, SceneSnapshot& snapshot,
                       std::string& problem) {
  std::vector<HostNode*> selection = scene.Selection();
  snapshot.selected = SelectedPositions(scene);
  // A node's selected flag is part of its bytes. Cleared first, a mere change of selection leaves
  // the bytes equal and makes no undo step.
  scene.ClearSelection();
  SceneFileResult result = SceneFileResult::kNotSaved;
  try {
    result = WriteSceneBytes(scene, classes, snapshot.bytes, problem);
  } catch (const std::bad_alloc&) {
    // A scene too large to hold twice in memory has no snapshot: its changes cannot be undone.
    snapshot.bytes.clear();
    problem = "the scene is too large for memory to keep a copy";
  }
  // Runs after a failed write too, so the user's selection survives.
  for (HostNode* node : selection) scene.Select(node);
  snapshot.wireColors.clear();
  for (HostNode* node : scene.Nodes()) snapshot.wireColors.push_back(node->WireColor());
  return result == SceneFileResult::kOk;
}

bool RestoreSceneSnapshot(const SceneSnapshot& snapshot, const SceneObjectClasses& classes,
                          Scene& scene, std::string& problem) {
  SceneFileReport report;
  SceneFileResult result = LoadSceneBytes(snapshot.bytes, classes, scene, report);
  if (result == SceneFileResult::kNodesRefused) {
    // The nodes refused are gone from the scene now; the state was written from loaded objects,
    // so this is a plug-in refusing its own data.
    problem = report.refusals.empty() ? report.problem : report.refusals[0];
    return false;
  }
  if (result != SceneFileResult::kOk) {
    problem = report.problem;
    return false;
  }
  // Fetched after the load, which put new nodes in place of the old.
  std::vector<HostNode*> nodes = scene.Nodes();
  for (size_t i = 0; i < nodes.size() && i < snapshot.wireColors.size(); i++)
    nodes[i]->SetWireColor(snapshot.wireColors[i]);
  scene.ClearSelection();
  for (size_t position : snapshot.selected)
    if (position < nodes.size()) scene.Select(nodes[position]);
  return true;
}

void SceneHistory::Reset(Scene& scene, const SceneObjectClasses& classes) {
  undoSteps.clear();
  redoSteps.clear();
  std::string problem;
  currentKnown = TakeSceneSnapshot(scene, classes, current, problem);
}

bool SceneHistory::Record(Scene& scene, const SceneObjectClasses& classes,
                          const std::string& what) {
  SceneSnapshot now;
  std::string problem;
  if (!TakeSceneSnapshot(scene, classes, now, problem)) {
    // A scene that cannot be written cannot be restored either: nothing to keep.
    currentKnown = false;
    return false;
  }
  // Only selection or colours can differ here; they are brought up to date without a step.
  if (currentKnown && now.bytes == current.bytes) {
    current.selected = now.selected;
    current.wireColors = now.wireColors;
    return false;
  }
  bool recorded = currentKnown;
  if (recorded) {
    // After a change "move" from S0 to S1, the step is "move" with S0, and S1 becomes current. The
    // redo steps led on from S0 and no longer apply.
    undoSteps.push_back(Step{what, std::move(current)});
    redoSteps.clear();
  }
  current = std::move(now);
  currentKnown = true;
  Trim();
  return recorded;
}

void SceneHistory::NoteSelection(Scene& scene) {
  // There is one colour per node, so an equal count means the positions can fit the nodes of
  // `current`.
  if (!currentKnown || scene.Nodes().size() != current.wireColors.size()) return;
  current.selected = SelectedPositions(scene);
}

bool SceneHistory::Undo(Scene& scene, const SceneObjectClasses& classes, std::string& problem) {
  return Move(undoSteps, redoSteps, scene, classes, problem);
}

bool SceneHistory::Redo(Scene& scene, const SceneObjectClasses& classes, std::string& problem) {
  return Move(redoSteps, undoSteps, scene, classes, problem);
}

bool SceneHistory::Move(std::vector<Step>& from, std::vector<Step>& to, Scene& scene,
                        const SceneObjectClasses& classes, std::string& problem) {
  if (from.empty()) return false;
  // The selection and colours of the scene as it is now go with it onto the other list.
  SceneSnapshot now;
  if (!TakeSceneSnapshot(scene, classes, now, problem)) return false;
  if (!RestoreSceneSnapshot(from.back().state, classes, scene, problem)) return false;
  // The step leaves its list only after the restore succeeded. Undoing "move" from S1 to S0 puts
  // "move" with S1 on the other list, ready for the way back.
  Step step = std::move(from.back());
  from.pop_back();
  current = std::move(step.state);
  currentKnown = true;
  to.push_back(Step{step.what, std::move(now)});
  return true;
}

void SceneHistory::Trim() {
  size_t bytes = current.bytes.size();
  for (const Step& step : undoSteps) bytes += step.state.bytes.size();
  size_t drop = 0;
  // Drops the oldest first. With a byte limit of 100, a current state of 40 and steps of 30, 30,
  // 30, the sum 130 falls to 100 after one drop and the loop stops. `current` counts but is never
  // dropped.
  while (drop < undoSteps.size() && (undoSteps.size() - drop > stepLimit || bytes > byteLimit)) {
    bytes -= undoSteps[drop].state.bytes.size();
    drop++;
  }
  undoSteps.erase(undoSteps.begin(), undoSteps.begin() + drop);
}
