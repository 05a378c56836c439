// The Transform Type-In dialog (Edit menu, F12): position, rotation in degrees about x, y and z,
// and scale of the selected nodes. The boxes show the first selected node's parts; a box the user
// changed sets that part of every selected node, the others keep theirs. A box that does not hold
// a finite number is refused with a note, and the dialog stays.
#pragma once

#include <windows.h>

#include <vector>

#include "scene/scene.h"

// Shows the dialog over `owner` for the nodes (at least one). True when the user confirmed and
// at least one part changed; the nodes' transforms are then set.
bool AskTransformTypeIn(HWND owner, const std::vector<HostNode*>& nodes, TimeValue t);
