// The numbers by which the host and the tools know a DummyHelper: its class id and the ids of
// the six chunks that keep its fields in a scene file. Plain integers, no Windows types.
#pragma once

#include <cstdint>

const uint32_t kDummyHelperClassIdA = 0x3B6B1D39;
const uint32_t kDummyHelperClassIdB = 0x74C03244;

// One chunk per stored field, written in this order; each payload is the field's raw bytes.
const uint16_t kDummyChunkShowBoundingObject = 0x0100;  // 32-bit int
const uint16_t kDummyChunkShowAxisTripod = 0x0101;      // 32-bit int
const uint16_t kDummyChunkEdgeLength = 0x0110;          // 32-bit float
const uint16_t kDummyChunkAxisLength = 0x0111;          // 32-bit float
const uint16_t kDummyChunkObjectColor = 0x0120;         // red, green, blue: 32-bit floats
const uint16_t kDummyChunkObjectType = 0x0130;          // 32-bit int: 1 sphere, else cube

// The objectType of a sphere, and its item in the rollup's shape list (0 cube, 1 sphere); every
// other value is drawn as a cube.
const int kDummyObjectTypeSphere = 1;
