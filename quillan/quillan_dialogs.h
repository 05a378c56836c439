// The filter's two modal dialogs: the About box and the colour set-up dialog.
#pragma once

#include <windows.h>

class QuillanFilter;

// Shows About box 101 owned by `owner`; returns when it closes.
void ShowQuillanAbout(HWND owner, QuillanFilter* filter);

// Shows set-up dialog 102 owned by `owner`. 1 after OK (the swatches' colours taken over), 0
// after Cancel (nothing changed), -1 when the dialog cannot be created.
BOOL ShowQuillanSetup(HWND owner, QuillanFilter* filter);
