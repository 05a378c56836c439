// The demo's pictures of scenes as the viewports show them (demo_view_samples.cpp).
#pragma once

#include <string>

// Writes into `folder`: a scene of cubes and spheres of several sizes and colours, one selected
// and one frozen, in the view panel's four views (helpers_views.png, from helpers_views.scene);
// and a mesh of four materials before and after corvane's "Select", drawn with the vertex
// colours that "Select" paints (corvane_before.png, corvane_after.png). True when all was made.
bool RunViewSamples(const std::string& folder);

// The demo makes everything in a folder of its own beside OUTDIR and moves it all into OUTDIR
// at the end; what it prints names the files where they will be.
void SetDemoFolders(const std::string& workFolder, const std::string& outputFolder);
std::string AsShown(const std::string& text);
// Writes a text file of the demo's; false when it cannot.
bool WriteDemoText(const std::string& path, const std::string& text);
