#include "brisvel_utility.h"

#include "brisvel_tile.h"

BrisvelUtility brisvelUtility;

namespace {
bool IsTileButton(int id) {
  BrisvelScriptWindow window;
  return BrisvelTileOfButton(id, window) != nullptr;
}
}  // namespace

BrisvelUtility::BrisvelUtility() : UtilityPanel(DialogProc) {}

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
