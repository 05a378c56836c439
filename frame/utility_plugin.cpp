#include "utility_plugin.h"

#include "module.h"

namespace {
// The question asked before a cancel takes effect. IDYES, IDNO, or another value when the box
// failed.
int AskReallyCancel(HWND owner) {
  return MessageBoxA(owner, "Really Cancel", "Question", MB_YESNO | MB_ICONQUESTION);
}
}  // namespace

void UtilityPlugin::BeginEditParams(Interface* ip, IUtil* iu) {
  hostInterface = ip;
  hostUtility = iu;
  rollupWindow =
      ip->AddRollupPage(moduleInstance, MAKEINTRESOURCEA(kRollupDialogId), PageProc,
                        LoadModuleString(kRollupTitleStringId), reinterpret_cast<LPARAM>(this), 0);
}

void UtilityPlugin::EndEditParams(Interface* ip, IUtil*) {
  hostUtility = nullptr;
  hostInterface = nullptr;
  ip->DeleteRollupPage(rollupWindow);
  rollupWindow = nullptr;
}

INT_PTR CALLBACK UtilityPlugin::PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) SetWindowLongPtrA(page, DWLP_USER, lParam);
  UtilityPlugin* utility = reinterpret_cast<UtilityPlugin*>(GetWindowLongPtrA(page, DWLP_USER));
  if (!utility) return FALSE;  // before WM_INITDIALOG
  // No exception may unwind through the host's message loop; the pages allocate nothing that
  // throws, so this is the last line of defence only.
  try {
    return utility->HandlePageMessage(page, message, wParam, lParam);
  } catch (...) {
    return FALSE;
  }
}

INT_PTR UtilityPlugin::HandlePageMessage(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      if (versionLabel)
        SendDlgItemMessageA(page, versionLabel, WM_SETTEXT, 0,
                            reinterpret_cast<LPARAM>(LoadModuleString(kVersionLabelStringId)));
      return PageMessage(page, message, wParam, lParam);
    case WM_DESTROY: return TRUE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      // The user drags the command panel by the page's background.
      if (hostInterface) hostInterface->RollupMouseMessage(page, message, wParam, lParam);
      return TRUE;
    default: return PageMessage(page, message, wParam, lParam);
  }
}

void UtilityPlugin::ProcessNode(INode*) {}

void UtilityPlugin::RunUnderProgress(LPTHREAD_START_ROUTINE worker) {
  // "Test" is the bar's title as the host has always shown it for these operations; deliberate
  // (pinned by BatchTest.ProgressCountsTheNodesFinishedBeforeEach).
  hostInterface->ProgressStart("Test", TRUE, worker, this);
  hostInterface->ProgressEnd();
}

bool UtilityPlugin::ProcessEachSelectedNode() {
  Interface* ip = hostInterface;
  int total = ip->GetSelNodeCount();
  if (total <= 0) return true;
  for (int i = 0; i < ip->GetSelNodeCount(); i++) {
    // A node whose operation throws counts as a node the operation stopped on; the exception
    // never reaches the host's progress run.
    try {
      ProcessNode(ip->GetSelNode(i));
    } catch (...) {
    }
    // Over the count at the start, although the loop asks again: a selection that grows shows 100
    // and more; deliberate (pinned by BatchTest.TheSelectionIsCountedAgainBeforeEveryNode).
    ip->ProgressUpdate(i * 100 / total, TRUE, nullptr);
    if (!ip->GetCancel()) continue;
    switch (AskReallyCancel(ip->GetMAXHWnd())) {
      case IDYES: return false;
      case IDNO: ip->SetCancel(FALSE); break;
      default: break;  // the box failed: the request stays and the question comes again
    }
  }
  return true;
}
