// The demo's pictures that gather what the commands before made (demo_gallery.cpp), and the page
// that shows them all (demo_page.cpp).
#pragma once

#include <string>

// Writes into `folder`, which the samples before filled: the surface of four materials split by
// dravick's "Split Objects", each piece in a colour of its own (dravick_split.png, from
// dravick_split.scene); quillan's four frames side by side (quillan_frames.png); and the host
// application (application.png, demo_application.h). True when all was made.
bool RunGalleryPictures(const std::string& folder);

// Writes `folder`\index.html: every picture of the folder with a line saying what it shows, and
// links to every other file that the demo wrote, its sub-folders' too. False when the page
// cannot be written.
bool WriteDemoPage(const std::string& folder);
