// dravick's utility: the panel whose command splits every selected node by material ID and then
// deletes the split sources unless the user keeps them.
#pragma once

#include <vector>

#include "hostsdk/inode.h"
#include "hostsdk/object.h"
#include "utility_panel.h"

class DravickUtility : public UtilityPanel {
 public:
  DravickUtility();

  // Check box "Keep original objects"; cleared whenever the page is created.
  bool keepOriginals = false;

  // "Split Objects": with animate mode off, splits every selected node under the progress bar,
  // then redraws every viewport.
  void RunOnSelection();
  static DWORD WINAPI ProcessSelectedNodes(LPVOID arg);

  // Makes one piece node per material ID below 4096 of the node's mesh, in ascending ID order,
  // and leaves the mesh's face selection holding the faces of the highest of those IDs. FALSE
  // when the node's object cannot be had as a triangle mesh or the mesh is inconsistent (nothing
  // is made then), and when a piece could not be made (the others are); TRUE otherwise, also
  // when no piece is made.
  BOOL SplitByMtlID(INode* node);
  // Hands `piece`, the filled triangle object of material ID `id`, to the scene as a node named
  // after `node` with "_ID_" and id + 1, with `node`'s transform, material and object offset.
  // FALSE, with nothing made, when there is no piece (its mesh could not be had).
  BOOL CreateIDNode(INode* node, TriObject* piece, int id);

 protected:
  void ProcessNode(INode* node) override;

 private:
  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  void DeleteSplitSources();

  int piecesMade = 0;                // by CreateIDNode, counted over one command
  std::vector<INode*> splitSources;  // nodes of this command that gave at least one piece
};

extern DravickUtility dravickUtility;
