// The host's small font: a 5 x 7 pixel glyph for every printable ASCII character, drawn in the
// viewports for labels and the texts of objects.
#pragma once

#include <cstdint>

const int kHostFontGlyphRows = 7;
const int kHostFontGlyphWidth = 5;
const int kHostFontCellWidth = 6;  // from one character's left edge to the next one's

// The rows of the glyph of `c`, top first, bit 4 the leftmost pixel of a row. A character outside
// printable ASCII gives the hollow box.
const uint8_t* HostFontGlyph(char c);
