// The demo's pictures of scenes as the viewports show them (demo_view_samples.cpp), and what
// every part of the demo shares: the folders, how a step is run and reported.
#pragma once

#include <string>

#include "cli/commands.h"

// Writes into `folder`: a scene of cubes and spheres of several sizes and colours, one selected
// and one frozen, in the view panel's four views (helpers_views.png, from helpers_views.scene);
// and a mesh of four materials before and after corvane's "Select", drawn with the vertex
// colours that "Select" paints (corvane_before.png, corvane_after.png). True when all was made.
bool RunViewSamples(const std::string& folder);

// The demo makes everything in a folder of its own beside OUTDIR and moves it all into OUTDIR
// at the end; what it prints names the files where they will be.
void SetDemoFolders(const std::string& workFolder, const std::string& outputFolder);
std::string AsShown(const std::string& text);
// Runs a command as plughost would ("scene render", say), reporting what it ran and how it ended;
// true when it ended with 0.
bool RunSampleCommand(const char* name, int (*command)(const Arguments&),
                      const Arguments& arguments);
// Says "wrote PATH" when `written`, and returns it.
bool Wrote(bool written, const std::string& path);
// Writes a text file of the demo's; false when it cannot.
bool WriteDemoText(const std::string& path, const std::string& text);
