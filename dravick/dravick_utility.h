// dravick's utility: the panel whose operation splits every selected node by material ID and then
// deletes the split sources unless the user keeps them.
#pragma once

#include "hostsdk/inode.h"
#include "hostsdk/object.h"
#include "hostsdk/table.h"
#include "utility_plugin.h"

// What one node's split came to.
enum class DravickSplitResult {
  kOk,                // pieces were made, and every face of the mesh is in one of them
  kNoFaces,           // the mesh has no faces: nothing to make
  kNotAMesh,          // the node's object cannot be had as a triangle mesh
  kInconsistentMesh,  // a face names a vertex or texture vertex the mesh does not have
  kOutOfMemory,       // the plan could not be had: nothing was made
  kFacesLeftOut,      // some faces are in no piece (IDs beyond the set, pieces not made)
};

class DravickUtility : public UtilityPlugin {
 public:
  DravickUtility();

  // Check box "Keep original objects"; cleared whenever the page is created.
  bool keepOriginals = false;

  // "Split Objects": with animate mode off, splits every selected node under the progress bar,
  // then redraws every viewport.
  void RunOnSelection();
  // The worker of the progress run; `arg` is the utility.
  static DWORD WINAPI ProcessSelectedNodes(LPVOID arg);

  // Makes one piece node per material ID below 4096 of the node's mesh, in ascending ID order,
  // and leaves the mesh's face selection holding the faces of the highest of those IDs. Says
  // what it came to, so that the batch deletes only a node whose every face is in a piece.
  DravickSplitResult SplitByMtlID(INode* node);
  // Hands `piece`, the filled triangle object of material ID `id`, to the scene as a node named
  // after `node` with "_ID_" and id + 1, with `node`'s transform, material and object offset.
  // FALSE, with nothing made and the object deleted, when its name cannot be had or the host
  // makes no node for it; FALSE for no piece at all.
  BOOL CreateIDNode(INode* node, TriObject* piece, int id);

 protected:
  INT_PTR PageMessage(HWND page, UINT message, WPARAM wParam, LPARAM lParam) override;
  void ProcessNode(INode* node) override;

 private:
  void DeleteSplitSources();

  // Nodes of this split whose every face went into a piece: only these may be deleted.
  Tab<INode*> splitSources;
};

extern DravickUtility dravickUtility;
