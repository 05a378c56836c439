// The six stored fields of a DummyHelper as the host's tools name them: each field's chunk, its
// name, its size in 32-bit words and whether they are floats. The dump decodes the chunks with
// it, the glTF export and import write and read the fields by these names.
#pragma once

#include <cstdint>

#include "fennock/dummy_helper_ids.h"

struct DummyFieldChunk {
  uint16_t id;
  const char* name;
  int words;  // 32-bit words
  bool isFloat;
};

const DummyFieldChunk kDummyFieldChunks[] = {
    {kDummyChunkShowBoundingObject, "showBoundingObject", 1, false},
    {kDummyChunkShowAxisTripod, "showAxisTripod", 1, false},
    {kDummyChunkEdgeLength, "edgeLength", 1, true},
    {kDummyChunkAxisLength, "axisLength", 1, true},
    {kDummyChunkObjectColor, "objectColor", 3, true},
    {kDummyChunkObjectType, "objectType", 1, false},
};
