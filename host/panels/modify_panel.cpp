/*
 * Open, FollowSelection and Close all go through Edit, which passes the editing from one object to
 * the next.
 */
#include "panels/modify_panel.h"

namespace {
// The node that the panel edits for this selection: the one selected node, if it has an object.
HostNode* NodeToEdit(const Scene& scene) {
  if (scene.Selection().size() != 1) return nullptr;
  HostNode* node = scene.Selection()[0];
  return node->GetObjectRef() ? node : nullptr;
}
}  // namespace

void HostModifyPanel::Open() {
  open = true;
  Edit(NodeToEdit(scene));
}

void HostModifyPanel::FollowSelection() {
  if (open) Edit(NodeToEdit(scene));
}

void HostModifyPanel::Close() {
  Edit(nullptr);
  open = false;
}

void HostModifyPanel::Edit(HostNode* next) {
  Object* nextObject = next ? next->GetObjectRef() : nullptr;
  // The node is asked first whether it still exists and still holds the object; otherwise
  // editedObject is never called.
  bool stillThere =
      editedNode && !editedNode->IsDeleted() && editedNode->GetObjectRef() == editedObject;
  if (stillThere && nextObject == editedObject) return;
  Object* previous = stillThere ? editedObject : nullptr;
  if (previous) {
    bool sameClass = nextObject && nextObject->ClassID() == previous->ClassID() &&
                     nextObject->SuperClassID() == previous->SuperClassID();
    // Has to come before BeginEditParams below, so that the next object finds the rollup left open
    // for it.
    previous->EndEditParams(&ip, sameClass ? 0 : END_EDIT_REMOVEUI, nextObject);
  }
  editedNode = next;
  editedObject = nextObject;
  if (nextObject) nextObject->BeginEditParams(&ip, 0, previous);
}
