#include "dravick_utility.h"

#include <algorithm>

#include "module.h"
#include "resource.h"

DravickUtility dravickUtility;

DravickUtility::DravickUtility() : UtilityPanel(DialogProc) {}

void DravickUtility::RunOnSelection() {
  hostInterface->SuspendAnimate();
  hostInterface->AnimateOff();
  RunUnderProgress(ProcessSelectedNodes);
  hostInterface->ResumeAnimate();
  hostInterface->ForceCompleteRedraw(TRUE);
}

void DravickUtility::ProcessNode(INode* node) {
  int piecesBefore = piecesMade;
  // A node whose split is incomplete is kept, so that no face is lost.
  BOOL complete = SplitByMtlID(node);
  if (complete && piecesMade > piecesBefore) splitSources.push_back(node);
}

DWORD WINAPI DravickUtility::ProcessSelectedNodes(LPVOID) {
  DravickUtility& utility = dravickUtility;
  utility.piecesMade = 0;
  utility.splitSources.clear();
  bool completed = utility.ProcessEachSelectedNode();
  // A confirmed cancel keeps every source; so does "Keep original objects".
  if (completed && !utility.keepOriginals) utility.DeleteSplitSources();
  utility.splitSources.clear();
  return 0;
}

// Deletes every still-selected node that was split. A selected node that gave no piece (it
// cannot become a mesh, or has no faces the splitter takes) stays, and stays selected: there is
// no undo, and deleting it would lose the user's object.
void DravickUtility::DeleteSplitSources() {
  std::sort(splitSources.begin(), splitSources.end());
  int i = 0;
  while (i < hostInterface->GetSelNodeCount()) {
    INode* node = hostInterface->GetSelNode(i);
    bool wasSplit = std::binary_search(splitSources.begin(), splitSources.end(), node);
    if (node && wasSplit) {
      node->Delete(hostInterface->GetTime(), 1);  // the host takes it out of the selection
      continue;
    }
    i++;
  }
}

INT_PTR CALLBACK DravickUtility::DialogProc(HWND dialog, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  DravickUtility& utility = dravickUtility;
  switch (message) {
    case WM_INITDIALOG:
      utility.keepOriginals = false;
      SendDlgItemMessageA(dialog, IDC_VERSION_LABEL, WM_SETTEXT, 0,
                          reinterpret_cast<LPARAM>(LoadModuleString(IDS_VERSION_LABEL)));
      CheckDlgButton(dialog, IDC_KEEP_ORIGINALS, utility.keepOriginals ? BST_CHECKED : BST_UNCHECKED);
      return TRUE;
    case WM_COMMAND:
      switch (CommandId(wParam)) {
        case IDC_SPLIT_OBJECTS:
          utility.RunOnSelection();
          break;
        case IDC_KEEP_ORIGINALS:
          utility.keepOriginals = IsDlgButtonChecked(dialog, IDC_KEEP_ORIGINALS) == BST_CHECKED;
          break;
      }
      return TRUE;
    default:
      return HandleCommonPanelMessage(utility.hostInterface, dialog, message, wParam, lParam)
                 ? TRUE
                 : FALSE;
  }
}
