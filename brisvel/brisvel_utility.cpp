#include "brisvel_utility.h"

#include "resource.h"

BrisvelUtility brisvelUtility;

namespace {
bool IsTileButton(int id) {
  return (id >= IDC_LISTENER_TLEFT && id <= IDC_LISTENER_TRIGHT) ||
         (id >= IDC_LISTENER_LEFT && id <= IDC_EDITOR_BRIGHT);
}
}  // namespace

BrisvelUtility::BrisvelUtility() : UtilityPanel(DialogProc) {}

void BrisvelUtility::MoveToTile(int) {
  // FIXME: the windows are not placed yet.
}

INT_PTR CALLBACK BrisvelUtility::DialogProc(HWND dialog, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  BrisvelUtility& utility = brisvelUtility;
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_COMMAND:
      if (IsTileButton(CommandId(wParam))) utility.MoveToTile(CommandId(wParam));
      return TRUE;
    default:
      return HandleCommonPanelMessage(utility.hostInterface, dialog, message, wParam, lParam)
                 ? TRUE
                 : FALSE;
  }
}
