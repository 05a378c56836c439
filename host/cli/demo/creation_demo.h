// What plughost demo shows of creation by mouse (creation_demo.cpp).
#pragma once

#include <string>

// Pictures of a DummyHelper made by a drag in the Top viewport, as the artist sees the host:
// creation_drag.png during the drag, with the rollup beside the viewports following it, and
// creation_done.png after the release. False when a picture could not be made.
bool RunCreationDemo(const std::string& folder);
