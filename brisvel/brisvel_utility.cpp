/*
 * Sorts the panel's messages: a WM_COMMAND from a tile button goes to MoveToTile with its id, and
 * other commands are taken without effect.
 */
#include "brisvel_utility.h"

#include "brisvel_tiles.h"
#include "resource.h"

BrisvelUtility brisvelUtility;

static_assert(IDD_BRISVEL_PANEL == kRollupDialogId, "the frame opens the page by this id");
static_assert(IDS_ROLLUP_TITLE == kRollupTitleStringId, "the frame titles the page with it");

namespace {
bool IsTileButton(int id) {
  // The lookup needs somewhere to put the window; only its null or non-null result counts here.
  BrisvelScriptWindow window;
  return BrisvelTileOfButton(id, window) != nullptr;
}
}  // namespace

BrisvelUtility::BrisvelUtility() : UtilityPlugin(0) {}  // no version label

INT_PTR BrisvelUtility::PageMessage(HWND, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND:
      if (IsTileButton(CommandId(wParam))) MoveToTile(CommandId(wParam));
      return TRUE;
    default: return FALSE;
  }
}
