// The layout of the quillan filter's configuration block, the filter's whole persistent state as
// the host stores it with the Video Post queue: little-endian, no padding. Plain integers, no
// Windows types, so that every driver of the filter can include it.
#pragma once

// Each colour is four 16-bit channels: red, green, blue and alpha (carried, never used).
const unsigned kQuillanChannelSize = 2;
const unsigned kQuillanColorSize = 4 * kQuillanChannelSize;
const unsigned kQuillanGreenOffset = 1 * kQuillanChannelSize;  // within a colour
const unsigned kQuillanBlueOffset = 2 * kQuillanChannelSize;
const unsigned kQuillanAlphaOffset = 3 * kQuillanChannelSize;

const unsigned kQuillanReservedOffset = 0;  // 4 bytes, never set or read by the filter
const unsigned kQuillanReservedSize = 4;
const unsigned kQuillanStartColorOffset = 4;
const unsigned kQuillanEndColorOffset = 12;
const unsigned kQuillanBlockSize = 20;

static_assert(kQuillanStartColorOffset == kQuillanReservedOffset + kQuillanReservedSize,
              "the start colour follows the reserved word");
static_assert(kQuillanEndColorOffset == kQuillanStartColorOffset + kQuillanColorSize,
              "the end colour follows the start colour");
static_assert(kQuillanBlockSize == kQuillanEndColorOffset + kQuillanColorSize,
              "the block ends with the end colour");
