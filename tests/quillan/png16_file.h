// Writes a 16-bit RGBA PNG (stb_image writes only 8-bit ones), for the command-line tests.
#pragma once

#include <string>
#include <vector>

// `rgba` holds four samples per pixel, rows top-down. False when the file cannot be written.
bool WritePng16(const std::string& path, int width, int height,
                const std::vector<unsigned short>& rgba);
