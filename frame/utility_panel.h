// The frame of the utilities in the Utilities panel: the rollup page opened by BeginEditParams
// and removed by EndEditParams, the message handling every page shares, and the batch that runs
// a per-node operation over the selection under the host's progress bar.
#pragma once

#include <windows.h>

#include "hostsdk/interface.h"
#include "hostsdk/utility.h"

// Template and title of every utility's rollup page.
const int kRollupDialogId = 101;
const int kRollupTitleStringId = 4;

class UtilityPanel : public UtilityObj {
 public:
  void BeginEditParams(Interface* ip, IUtil* iu) override;
  void EndEditParams(Interface* ip, IUtil* iu) override;
  void DeleteThis() override {}  // the utility is static

  Interface* hostInterface = nullptr;  // while the panel is open
  IUtil* utilityPanel = nullptr;       // while the panel is open; kept, not used
  HWND rollupWindow = nullptr;         // while the panel is open

 protected:
  explicit UtilityPanel(DLGPROC pageProc) : dialogProc(pageProc) {}
  ~UtilityPanel() {}

  // The per-node operation of the batch; its result is not looked at.
  virtual void ProcessNode(INode* node);

  // Runs `worker` (with this object as its argument) under the host's progress bar, titled "Test".
  void RunUnderProgress(LPTHREAD_START_ROUTINE worker);

  // Calls ProcessNode for every selected node, reporting i * 100 / (count at the start) after
  // node i, and asks "Really Cancel" when the host's cancel request is up. Returns false when
  // the user stopped the batch by answering Yes.
  bool ProcessEachSelectedNode();

 private:
  DLGPROC dialogProc;
};

// The messages every utility page handles alike: WM_DESTROY does nothing, and the mouse messages
// (WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP) go to the host, so that the user can drag the
// command panel by the page's background. True when `message` was one of them: the dialog
// procedure then returns TRUE.
bool HandleCommonPanelMessage(Interface* hostInterface, HWND dialog, UINT message, WPARAM wParam,
                              LPARAM lParam);

// The command id of a WM_COMMAND, whatever its notification code.
inline int CommandId(WPARAM wParam) { return LOWORD(wParam); }
