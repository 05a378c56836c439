// 16-bit RGBA PAM files (Netpbm's P7 with depth 4 and maxval 65535) in memory: what plughost
// quillan writes for exact frame values. Builds without <windows.h> and the host's headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/image16.h"

// The header and the samples, big-endian. False when a side is out of range or memory is short.
bool EncodePam16(int width, int height, const uint16_t* rgba, std::vector<uint8_t>& pam);

// False unless the bytes are a P7 header of WIDTH, HEIGHT, DEPTH 4, MAXVAL 65535 and TUPLTYPE
// RGB_ALPHA, ending in ENDHDR, followed by exactly the samples it announces.
bool DecodePam16(const uint8_t* bytes, size_t size, Image16& image);
