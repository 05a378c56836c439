// The demo's picture of the host application as an artist uses it.
#pragma once

#include <string>

// Opens `folder`\helpers_views.scene in the application and works in it as a user does: the
// MAXScript Listener and an Editor opened and tiled by brisvel on the lower quarters of the views,
// SmallCube moved in Move mode by a drag in the Top viewport and renamed "Marker" in the Modify
// tab. Writes what the screen shows of the main window, the script windows in front of it, to
// `folder`\application.png. True when it was written.
bool ApplicationPicture(const std::string& folder);
