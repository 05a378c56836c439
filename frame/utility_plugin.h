// The frame of the utilities in the Utilities panel: the rollup page opened by BeginEditParams
// and removed by EndEditParams, the page's dialog procedure with the messages every page handles
// alike, and the batch that runs a per-node operation over the selection under the host's
// progress bar.
#pragma once

#include <windows.h>

#include "hostsdk/interface.h"
#include "hostsdk/utility.h"

// Template, title and version label string of every utility's rollup page; each utility ties
// its resource.h to these with static_asserts.
const int kRollupDialogId = 101;
const int kRollupTitleStringId = 4;
const int kVersionLabelStringId = 5;

// The base of every utility plug-in: its page in the Utilities panel and its batch.
class UtilityPlugin : public UtilityObj {
 public:
  void BeginEditParams(Interface* ip, IUtil* iu) override;
  void EndEditParams(Interface* ip, IUtil* iu) override;
  void DeleteThis() override {}  // the utility is static

  Interface* hostInterface = nullptr;  // while the panel is open
  IUtil* hostUtility = nullptr;        // while the panel is open; kept, not used
  HWND rollupWindow = nullptr;         // while the panel is open

 protected:
  // versionLabelId: the page's static control that shows string kVersionLabelStringId when the
  // page opens, or 0 for a page without a version label.
  explicit UtilityPlugin(int versionLabelId) : versionLabel(versionLabelId) {}
  ~UtilityPlugin() {}

  // The page's own messages: the frame hands it every message but WM_DESTROY and the mouse
  // messages that go to the host, WM_INITDIALOG after the version label is set. Its result is
  // the dialog procedure's: TRUE for a message it handled as the host expects, FALSE for the
  // system's default handling.
  virtual INT_PTR PageMessage(HWND page, UINT message, WPARAM wParam, LPARAM lParam) = 0;

  // The per-node operation of the batch; its result is not looked at.
  virtual void ProcessNode(INode* node);

  // Runs `worker`, with this object as its argument, under the host's progress bar.
  void RunUnderProgress(LPTHREAD_START_ROUTINE worker);

  // Calls ProcessNode for every selected node, counting the selection again before every node,
  // and reports i * 100 / (the count at the start) after node i. Asks "Really Cancel" when the
  // host's cancel request is up after a node. Returns false when the user stopped the batch by
  // answering Yes.
  bool ProcessEachSelectedNode();

 private:
  // The dialog procedure of every utility page: the page's parameter is its utility, kept in the
  // page's DWLP_USER from WM_INITDIALOG on.
  static INT_PTR CALLBACK PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR HandlePageMessage(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

  int versionLabel;
};

// The command id of a WM_COMMAND, whatever its notification code.
inline int CommandId(WPARAM wParam) { return LOWORD(wParam); }
