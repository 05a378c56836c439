// What the PNG reader and writer share of the format.
#pragma once

// The eight bytes every PNG file starts with.
const unsigned char kPngSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
