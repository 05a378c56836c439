/*
 * Opens and removes a utility's rollup page and runs a batch over the selected nodes under the
 * host's progress bar. The host interface kept when the page opens serves the batch and is dropped
 * when the page closes, so a batch can run only in between. After each node the batch reports
 * progress and looks for a cancel request, which the user has to confirm.
 */
#include "utility_panel.h"

#include "module.h"

namespace {
// The question asked before a cancel takes effect. IDYES, IDNO, or 0 when the box failed.
int AskReallyCancel(HWND owner) {
  return MessageBoxA(owner, "Really Cancel", "Question", MB_YESNO | MB_ICONQUESTION);
}
}  // namespace

void UtilityPanel::BeginEditParams(Interface* ip, IUtil* iu) {
  hostInterface = ip;
  utilityPanel = iu;
  rollupWindow = ip->AddRollupPage(moduleInstance, MAKEINTRESOURCEA(kRollupDialogId), dialogProc,
                                   LoadModuleString(kRollupTitleStringId),
                                   reinterpret_cast<LPARAM>(this), 0);
}

void UtilityPanel::EndEditParams(Interface* ip, IUtil*) {
  utilityPanel = nullptr;
  hostInterface = nullptr;
  ip->DeleteRollupPage(rollupWindow);
  rollupWindow = nullptr;
}

void UtilityPanel::ProcessNode(INode*) {}

void UtilityPanel::RunUnderProgress(LPTHREAD_START_ROUTINE worker) {
  hostInterface->ProgressStart("Test", TRUE, worker, this);
  hostInterface->ProgressEnd();
}

bool UtilityPanel::ProcessEachSelectedNode() {
  Interface* ip = hostInterface;
  int total = ip->GetSelNodeCount();
  // Also keeps a zero count away from the division below.
  if (total <= 0) return true;
  for (int i = 0; i < ip->GetSelNodeCount(); i++) {
    ProcessNode(ip->GetSelNode(i));
    // With four nodes selected at the start, the bar shows 0, 25, 50 and 75. The divisor stays
    // fixed while the loop counts the selection anew.
    ip->ProgressUpdate(i * 100 / total, TRUE, nullptr);
    if (!ip->GetCancel()) continue;
    switch (AskReallyCancel(ip->GetMAXHWnd())) {
      case IDYES:
        return false;
      case IDNO:
        ip->SetCancel(FALSE);
        break;
      default:  // the box failed: the request stays and the question comes again
        break;
    }
  }
  return true;
}

bool HandleCommonPanelMessage(Interface* hostInterface, HWND dialog, UINT message, WPARAM wParam,
                              LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      return true;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      if (hostInterface) hostInterface->RollupMouseMessage(dialog, message, wParam, lParam);
      return true;
    default:
      return false;
  }
}
