#include "brisvel_tiles.h"

#include <climits>

#include "resource.h"

const BrisvelTile kBrisvelTiles[kBrisvelTileCount] = {
    // Listener button, Editor button, right half, bottom half, half width, half height
    {IDC_LISTENER_TLEFT, IDC_EDITOR_TLEFT, false, false, true, true},
    {IDC_LISTENER_TOP, IDC_EDITOR_TOP, false, false, false, true},
    {IDC_LISTENER_TRIGHT, IDC_EDITOR_TRIGHT, true, false, true, true},
    {IDC_LISTENER_LEFT, IDC_EDITOR_LEFT, false, false, true, false},
    {IDC_LISTENER_MAX, IDC_EDITOR_MAX, false, false, false, false},
    {IDC_LISTENER_RIGHT, IDC_EDITOR_RIGHT, true, false, true, false},
    {IDC_LISTENER_BLEFT, IDC_EDITOR_BLEFT, false, true, true, true},
    {IDC_LISTENER_BOTTOM, IDC_EDITOR_BOTTOM, false, true, false, true},
    {IDC_LISTENER_BRIGHT, IDC_EDITOR_BRIGHT, true, true, true, true},
};

const BrisvelTile* BrisvelTileOfButton(int buttonId, BrisvelScriptWindow& window) {
  for (const BrisvelTile& tile : kBrisvelTiles) {
    if (buttonId == tile.listenerButton) {
      window = BrisvelScriptWindow::kListener;
      return &tile;
    }
    if (buttonId == tile.editorButton) {
      window = BrisvelScriptWindow::kEditor;
      return &tile;
    }
  }
  return nullptr;
}

BrisvelTileResult BrisvelTilePlace(const BrisvelTile& tile, const BrisvelRect& reference,
                                   BrisvelPlacement& placement) {
  // W and H are formed in 64 bits: right - left of two ints need not fit in one. The halves and
  // the coordinates derived from them always lie between the rectangle's edges.
  long long width = (long long)reference.right - reference.left;
  long long height = (long long)reference.bottom - reference.top;
  if (width > INT_MAX || width < INT_MIN || height > INT_MAX || height < INT_MIN)
    return BrisvelTileResult::kReferenceTooLarge;
  long long halfWidth = width / 2;  // truncates toward zero
  long long halfHeight = height / 2;
  placement.x = (int)(reference.left + (tile.rightHalf ? halfWidth : 0));
  placement.y = (int)(reference.top + (tile.bottomHalf ? halfHeight : 0));
  placement.width = (int)(tile.halfWidth ? halfWidth : width);
  placement.height = (int)(tile.halfHeight ? halfHeight : height);
  return BrisvelTileResult::kOk;
}
