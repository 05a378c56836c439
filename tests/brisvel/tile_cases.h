// The tiles of brisvel's buttons on view panels of several shapes and places: what a press must
// give, shared by the tests that press the real buttons and the native tests of the arithmetic.
#pragma once

#include <array>

#include "brisvel/resource.h"

// left, top, right, bottom in screen pixels.
typedef std::array<long, 4> Box;

struct TileRow {
  Box panel;
  int listenerButton;
  int editorButton;
  Box tile;
};

// 101 x 80 at the origin: the halves are 50 wide, so pixel column 100 is in neither.
inline const Box kNarrowPanel = {{0, 0, 101, 80}};
// 1200 x 900 on a monitor left of and above the primary one.
inline const Box kLeftMonitorPanel = {{-1280, -200, -80, 700}};
// 301 x 151 ending at the origin: the halves truncate the sizes, not the midpoints.
inline const Box kOddNegativePanel = {{-301, -151, 0, 0}};
// 600 x 301: the last row is in neither half.
inline const Box kOddHeightPanel = {{100, 50, 700, 351}};
// 2560 x 1200 over two monitors, larger than the screen.
inline const Box kTwoMonitorPanel = {{-1280, -100, 1280, 1100}};

inline const TileRow kTileRows[] = {
    {kNarrowPanel, IDC_LISTENER_TLEFT, IDC_EDITOR_TLEFT, {{0, 0, 50, 40}}},
    {kNarrowPanel, IDC_LISTENER_TOP, IDC_EDITOR_TOP, {{0, 0, 101, 40}}},
    {kNarrowPanel, IDC_LISTENER_TRIGHT, IDC_EDITOR_TRIGHT, {{50, 0, 100, 40}}},
    {kNarrowPanel, IDC_LISTENER_LEFT, IDC_EDITOR_LEFT, {{0, 0, 50, 80}}},
    {kNarrowPanel, IDC_LISTENER_MAX, IDC_EDITOR_MAX, {{0, 0, 101, 80}}},
    {kNarrowPanel, IDC_LISTENER_RIGHT, IDC_EDITOR_RIGHT, {{50, 0, 100, 80}}},
    {kNarrowPanel, IDC_LISTENER_BLEFT, IDC_EDITOR_BLEFT, {{0, 40, 50, 80}}},
    {kNarrowPanel, IDC_LISTENER_BOTTOM, IDC_EDITOR_BOTTOM, {{0, 40, 101, 80}}},
    {kNarrowPanel, IDC_LISTENER_BRIGHT, IDC_EDITOR_BRIGHT, {{50, 40, 100, 80}}},

    {kLeftMonitorPanel, IDC_LISTENER_TLEFT, IDC_EDITOR_TLEFT, {{-1280, -200, -680, 250}}},
    {kLeftMonitorPanel, IDC_LISTENER_TOP, IDC_EDITOR_TOP, {{-1280, -200, -80, 250}}},
    {kLeftMonitorPanel, IDC_LISTENER_TRIGHT, IDC_EDITOR_TRIGHT, {{-680, -200, -80, 250}}},
    {kLeftMonitorPanel, IDC_LISTENER_LEFT, IDC_EDITOR_LEFT, {{-1280, -200, -680, 700}}},
    {kLeftMonitorPanel, IDC_LISTENER_MAX, IDC_EDITOR_MAX, {{-1280, -200, -80, 700}}},
    {kLeftMonitorPanel, IDC_LISTENER_RIGHT, IDC_EDITOR_RIGHT, {{-680, -200, -80, 700}}},
    {kLeftMonitorPanel, IDC_LISTENER_BLEFT, IDC_EDITOR_BLEFT, {{-1280, 250, -680, 700}}},
    {kLeftMonitorPanel, IDC_LISTENER_BOTTOM, IDC_EDITOR_BOTTOM, {{-1280, 250, -80, 700}}},
    {kLeftMonitorPanel, IDC_LISTENER_BRIGHT, IDC_EDITOR_BRIGHT, {{-680, 250, -80, 700}}},

    {kOddNegativePanel, IDC_LISTENER_TRIGHT, IDC_EDITOR_TRIGHT, {{-151, -151, -1, -76}}},
    {kOddNegativePanel, IDC_LISTENER_BLEFT, IDC_EDITOR_BLEFT, {{-301, -76, -151, -1}}},
    {kOddNegativePanel, IDC_LISTENER_BRIGHT, IDC_EDITOR_BRIGHT, {{-151, -76, -1, -1}}},
    {kOddNegativePanel, IDC_LISTENER_MAX, IDC_EDITOR_MAX, {{-301, -151, 0, 0}}},

    {kOddHeightPanel, IDC_LISTENER_LEFT, IDC_EDITOR_LEFT, {{100, 50, 400, 351}}},
    {kOddHeightPanel, IDC_LISTENER_TOP, IDC_EDITOR_TOP, {{100, 50, 700, 200}}},
    {kOddHeightPanel, IDC_LISTENER_BOTTOM, IDC_EDITOR_BOTTOM, {{100, 200, 700, 350}}},
    {kOddHeightPanel, IDC_LISTENER_BRIGHT, IDC_EDITOR_BRIGHT, {{400, 200, 700, 350}}},

    {kTwoMonitorPanel, IDC_LISTENER_MAX, IDC_EDITOR_MAX, {{-1280, -100, 1280, 1100}}},
    {kTwoMonitorPanel, IDC_LISTENER_RIGHT, IDC_EDITOR_RIGHT, {{0, -100, 1280, 1100}}},
};
