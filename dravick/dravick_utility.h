// dravick's utility: the panel whose command splits every selected node by material ID and then
// deletes the split sources unless the user keeps them.
#pragma once

#include <vector>

#include "hostsdk/inode.h"
#include "hostsdk/mesh.h"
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

  // Makes one piece node per material ID of the node's mesh. FALSE when the node's object cannot
  // be had as a triangle mesh or the mesh is inconsistent (nothing is made); TRUE otherwise.
  BOOL SplitByMtlID(INode* node);
  // Makes the piece of the faces selected in `mesh`'s face selection, named after `node` and
  // `id` + 1. FALSE, with nothing made, when the face selection has no bits.
  BOOL CreateIDNode(INode* node, Mesh* mesh, int id);

 protected:
  void ProcessNode(INode* node) override;

 private:
  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  void DeleteSplitSources();

  int piecesMade = 0;                // by CreateIDNode, counted over one command
  std::vector<INode*> splitSources;  // nodes of this command that gave at least one piece
};

extern DravickUtility dravickUtility;
