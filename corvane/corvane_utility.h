// corvane's utility: the ID-range panel and the operation that selects border vertices over the
// selection.
#pragma once

#include "hostsdk/inode.h"
#include "hostsdk/mesh.h"
#include "utility_plugin.h"

class CorvaneUtility : public UtilityPlugin {
 public:
  CorvaneUtility();

  // The range of material IDs that take part, counted from 0 as the mesh stores them; the panel
  // shows them plus one. After every spinner change lowerId is at most upperId.
  MtlID lowerId = 0;
  MtlID upperId = 99;

  // "Select": SelectBorderVertices for every selected node, under the progress bar.
  void RunOnSelection();
  // The worker of the progress run; `arg` is the utility.
  static DWORD WINAPI ProcessSelectedNodes(LPVOID arg);

  // Selects the vertices where in-range faces of different material IDs meet and the faces at
  // which the difference was found, and paints the vertex selection into the vertex colours.
  // True when the mesh was rewritten and the node notified; false when it stopped early.
  bool SelectBorderVertices(INode* node);

 protected:
  INT_PTR PageMessage(HWND page, UINT message, WPARAM wParam, LPARAM lParam) override;
  void ProcessNode(INode* node) override { SelectBorderVertices(node); }

 private:
  void SetUpSpinners(HWND dialog);
  void ReadSpinners(HWND dialog);
};

extern CorvaneUtility corvaneUtility;
