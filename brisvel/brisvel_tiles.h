// The nine tiles of the host's viewport area, and which button of the panel puts which script
// window on which tile. Plain integer arithmetic that builds without the system's headers; the
// host glue (brisvel_tile.cpp) finds the windows and moves them.
#pragma once

// The two script windows that the panel places.
enum class BrisvelScriptWindow { kListener, kEditor };

// A rectangle in screen pixels as the system gives a window's: right and bottom lie one past
// the last column and row.
struct BrisvelRect {
  int left;
  int top;
  int right;
  int bottom;
};

// Where a window goes, as MoveWindow takes it.
struct BrisvelPlacement {
  int x;
  int y;
  int width;
  int height;
};

// One tile of the reference rectangle (W wide, H high): it starts at the left or at left + W/2,
// at the top or at top + H/2, and is W or W/2 wide, H or H/2 high. The halves truncate, so with
// an odd W the last column belongs to no half (and so for an odd H and the last row).
struct BrisvelTile {
  int listenerButton;
  int editorButton;
  bool rightHalf;
  bool bottomHalf;
  bool halfWidth;
  bool halfHeight;
};

const int kBrisvelTileCount = 9;

// The tiles in the panel's order: TLeft, Top, TRight, Left, MAX, Right, BLeft, Bottom, BRight.
extern const BrisvelTile kBrisvelTiles[kBrisvelTileCount];

// The tile of panel button `buttonId`, with the window that button places in `window`; null
// (and `window` untouched) for an id that is none of the eighteen tile buttons.
const BrisvelTile* BrisvelTileOfButton(int buttonId, BrisvelScriptWindow& window);

enum class BrisvelTileResult {
  kOk,
  kReferenceTooLarge,  // the reference's width or height does not fit in an int
};

// The placement of `tile` on `reference`. With kReferenceTooLarge `placement` is untouched.
BrisvelTileResult BrisvelTilePlace(const BrisvelTile& tile, const BrisvelRect& reference,
                                   BrisvelPlacement& placement);
