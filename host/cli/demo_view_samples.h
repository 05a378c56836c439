// The demo's pictures of scenes as the viewports show them (demo_view_samples.cpp).
#pragma once

#include <string>

// Writes into `folder`: a scene of cubes and spheres of several sizes and colours, one selected
// and one frozen, in the view panel's four views (helpers_views.png, from helpers_views.scene);
// and a mesh of four materials before and after corvane's "Select", drawn with the vertex
// colours that "Select" paints (corvane_before.png, corvane_after.png). True when all was made.
bool RunViewSamples(const std::string& folder);
