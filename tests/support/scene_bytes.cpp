/*
 * Builds, finds and patches chunks that start with a two-byte id and a four-byte length, low byte
 * first. FindChunk supplies the header offsets that the length functions and ChunkEnd work from.
 */
#include "scene_bytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "scene/scene_chunks.h"

Bytes LeafChunk(uint16_t id, const Bytes& payload) {
  // The length counts the header as well, which lets ChunkEnd add it straight to the chunk's
  // offset.
  uint32_t length = (uint32_t)(payload.size() + kChunkHeaderSize);
  Bytes chunk = {(uint8_t)(id & 0xFF), (uint8_t)(id >> 8)};
  Bytes lengthBytes = BytesOf(length);
  chunk.insert(chunk.end(), lengthBytes.begin(), lengthBytes.end());
  chunk.insert(chunk.end(), payload.begin(), payload.end());
  return chunk;
}

Bytes Join(const std::vector<Bytes>& parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

size_t FindChunk(const Bytes& bytes, uint16_t id, int nth) {
  SceneChunkReader reader(bytes.data(), bytes.size());
  int seen = 0;
  for (;;) {
    SceneChunkResult result = reader.OpenChunk();
    if (result == SceneChunkResult::kOk) {
      // `seen` rises only on a matching id: with nth = 1 the first match compares 0 and the
      // second, comparing 1, is returned.
      if (reader.ChunkId() == id && seen++ == nth) return reader.ChunkOffset();
      continue;
    }
    // An end inside a chunk closes it and goes on in its parent; at depth 0, or on another result,
    // the search is over.
    if (result != SceneChunkResult::kEnd || reader.Depth() == 0) break;
    reader.CloseChunk();
  }
  ADD_FAILURE() << "no chunk " << ChunkIdText(id) << " number " << nth;
  return 0;
}

uint32_t ChunkLengthField(const Bytes& bytes, size_t offset) {
  uint32_t field = 0;
  // The bytes 10 01 00 80 give 0x80000110.
  for (int i = 0; i < 4; i++) field |= (uint32_t)bytes.at(offset + 2 + i) << (8 * i);
  return field;
}

void SetChunkLengthField(Bytes& bytes, size_t offset, uint32_t lengthField) {
  for (int i = 0; i < 4; i++) bytes.at(offset + 2 + i) = (uint8_t)(lengthField >> (8 * i));
}

size_t ChunkEnd(const Bytes& bytes, size_t offset) {
  return offset + (ChunkLengthField(bytes, offset) & kMaxChunkLength);
}

Bytes FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
