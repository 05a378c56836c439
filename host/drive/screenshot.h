// Pictures of host windows as they are shown on screen.
#pragma once

#include <windows.h>

#include <string>

// Repaints `window` and its children and writes what the screen shows of it to a PNG file.
// False when the window or the file cannot be had.
bool SaveWindowScreenshot(HWND window, const std::string& pngPath);

// Restacks and repaints every top-level window of this thread and writes the whole screen (every
// monitor) to a PNG file. False when the screen or the file cannot be had; `problem` then says
// which.
bool SaveScreenScreenshot(const std::string& pngPath, std::string& problem);
