// Scene-file bytes for tests: chunks written by hand, found and altered in place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene/scene_chunks.h"

typedef std::vector<uint8_t> Bytes;

// One leaf chunk: header and payload.
Bytes LeafChunk(uint16_t id, const Bytes& payload);
// The raw bytes of a value ("int 1" gives 01 00 00 00).
template <class T>
Bytes BytesOf(const T& value) {
  const uint8_t* first = reinterpret_cast<const uint8_t*>(&value);
  return Bytes(first, first + sizeof(value));
}
Bytes Join(const std::vector<Bytes>& parts);

// The header offset of the `nth` chunk (from 0) with this id, in depth-first file order; the test
// fails and the result is 0 when there is none. The bytes must be a sound tree of chunks.
size_t FindChunk(const Bytes& bytes, uint16_t id, int nth = 0);
// The length field of the chunk at `offset`, top bit included, and its replacement.
uint32_t ChunkLengthField(const Bytes& bytes, size_t offset);
void SetChunkLengthField(Bytes& bytes, size_t offset, uint32_t lengthField);
// The offset just past the chunk at `offset`.
size_t ChunkEnd(const Bytes& bytes, size_t offset);

Bytes FileBytes(const std::string& path);
