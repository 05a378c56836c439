// The command panel's modify panel: the rollup of the object of the one selected node.
//
// Opened with one node selected, the panel hands that node's object to its BeginEditParams.
// When the selection changes to another single node while the panel is open, the object before
// lets go (EndEditParams, keeping its user interface when the next object is of the same class,
// with END_EDIT_REMOVEUI otherwise) and the next one gets BeginEditParams: a rollup shared by a
// class passes from object to object. A selection of none or several nodes edits nothing.
// Closing the panel ends the editing with END_EDIT_REMOVEUI.
//
// The edited node must not be deleted while the panel is open: close the panel first, as the
// host's command panel does. A node found deleted is only forgotten, since its object is gone.
#pragma once

#include "hostsdk/interface.h"
#include "scene/scene.h"

class HostModifyPanel {
 public:
  HostModifyPanel(IObjParam& hostInterface, Scene& hostScene)
      : ip(hostInterface), scene(hostScene) {}
  ~HostModifyPanel() { Close(); }
  HostModifyPanel(const HostModifyPanel&) = delete;
  HostModifyPanel& operator=(const HostModifyPanel&) = delete;

  // Opens the panel on the selection.
  void Open();
  // Edits the selection anew when it changed; nothing when the panel is closed.
  void FollowSelection();
  void Close();
  bool IsOpen() const { return open; }
  // The node whose object the panel edits, or null.
  HostNode* EditedNode() const { return editedNode; }

 private:
  void Edit(HostNode* next);

  IObjParam& ip;
  Scene& scene;
  bool open = false;
  HostNode* editedNode = nullptr;
  Object* editedObject = nullptr;
};
