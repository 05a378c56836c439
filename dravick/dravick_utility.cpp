#include "dravick_utility.h"

#include <algorithm>

#include "resource.h"

DravickUtility dravickUtility;

static_assert(IDD_DRAVICK_PANEL == kRollupDialogId, "the frame opens the page by this id");
static_assert(IDS_ROLLUP_TITLE == kRollupTitleStringId, "the frame titles the page with it");
static_assert(IDS_VERSION_LABEL == kVersionLabelStringId, "the frame labels the page with it");

DravickUtility::DravickUtility() : UtilityPlugin(IDC_VERSION_LABEL) {}

void DravickUtility::RunOnSelection() {
  hostInterface->SuspendAnimate();
  hostInterface->AnimateOff();
  RunUnderProgress(ProcessSelectedNodes);
  hostInterface->ResumeAnimate();
  hostInterface->ForceCompleteRedraw(TRUE);
}

// Only a node whose every face went into a piece is marked for deletion: a node that gave no
// piece, or some of whose faces are in none (IDs beyond the set, a piece that could not be made),
// stays whatever "Keep original objects" says, since there is no undo and its faces would be
// lost. A node that cannot be marked, for want of memory, stays too.
void DravickUtility::ProcessNode(INode* node) {
  if (SplitByMtlID(node) != DravickSplitResult::kOk) return;
  int count = splitSources.Count();
  if (splitSources.SetCount(count + 1)) splitSources[count] = node;
}

DWORD WINAPI DravickUtility::ProcessSelectedNodes(LPVOID arg) {
  DravickUtility& utility = *static_cast<DravickUtility*>(arg);
  utility.splitSources.SetCount(0);
  bool completed = utility.ProcessEachSelectedNode();
  // A confirmed cancel keeps every source; so does "Keep original objects".
  if (completed && !utility.keepOriginals) utility.DeleteSplitSources();
  utility.splitSources.Free();
  return 0;
}

// Deletes every still-selected node that was split whole; every other selected node stays, and
// stays selected.
void DravickUtility::DeleteSplitSources() {
  INode** first = splitSources.Count() > 0 ? splitSources.Addr(0) : nullptr;
  INode** last = first ? first + splitSources.Count() : nullptr;
  std::sort(first, last);
  int i = 0;
  while (i < hostInterface->GetSelNodeCount()) {
    INode* node = hostInterface->GetSelNode(i);
    bool wasSplit = std::binary_search(first, last, node);
    if (node && wasSplit) {
      node->Delete(hostInterface->GetTime(), 1);  // the host takes it out of the selection
      continue;
    }
    i++;
  }
}

INT_PTR DravickUtility::PageMessage(HWND page, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      keepOriginals = false;
      CheckDlgButton(page, IDC_KEEP_ORIGINALS, keepOriginals ? BST_CHECKED : BST_UNCHECKED);
      return TRUE;
    case WM_COMMAND:
      switch (CommandId(wParam)) {
        case IDC_SPLIT_OBJECTS: RunOnSelection(); break;
        case IDC_KEEP_ORIGINALS:
          keepOriginals = IsDlgButtonChecked(page, IDC_KEEP_ORIGINALS) == BST_CHECKED;
          break;
      }
      return TRUE;
    default: return FALSE;
  }
}
