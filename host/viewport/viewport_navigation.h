// How the user moves the view of a viewport: the mouse wheel zooms, the middle button pans, and
// zoom extents fits the view to the scene.
#pragma once

#include <vector>

#include "viewport/viewport.h"

// Each notch of the wheel (WHEEL_DELTA) nearer divides the zoom by this, each farther multiplies.
const float kWheelZoomFactor = 1.25f;
// The zooms a view may take, in world units per pixel.
const float kSmallestZoom = 1e-4f;
const float kLargestZoom = 1e5f;
// Zoom extents leaves the scene's box this share of the view's smaller side.
const float kZoomExtentsFill = 0.8f;

// Zooms by `notches` notches of the wheel (positive: nearer), within the zooms above. The
// orthographic views keep the world point under `cursor` where it is on the screen; the
// perspective view zooms about its centre.
void ZoomViewportAt(HostViewport& viewport, const IPoint2& cursor, int notches);

// Moves the view so that the scene at its target follows a mouse move of (dx, dy) pixels.
void PanViewport(HostViewport& viewport, int dx, int dy);

// Fits the view to the world boxes of the scene's nodes at time t, asked as the host asks when it
// zooms to them (each object told EXT_DISP_ZOOM_EXT while it answers): the view's centre on the
// centre of their box, and the box within kZoomExtentsFill of the view. A box of one point (the
// helpers' positions) only centres the view; a scene without boxes leaves it as it is. False
// then.
bool ZoomExtents(HostViewport& viewport, Scene& scene, TimeValue t);
// The same for these nodes alone.
bool ZoomExtentsOf(HostViewport& viewport, const std::vector<HostNode*>& nodes, TimeValue t);
