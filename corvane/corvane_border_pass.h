// The pass at the heart of corvane's selection: one walk over a triangle mesh's faces that finds
// the vertices where faces of different material IDs inside a range meet, and the faces at which
// such a difference was found. It works on plain arrays and builds without the host's headers;
// the host glue (corvane_select.cpp) hands it the mesh's own face records.
#pragma once

#include <cstdint>
#include <memory>

#include "material_ids.h"

// Entry of the per-vertex table for a vertex that no in-range face has used yet.
const uint16_t kNoMaterialId = 0xFFFF;

// Material IDs lowest to highest, both included.
struct CorvaneIdRange {
  uint16_t lowest;
  uint16_t highest;
  bool Contains(uint16_t id) const { return id >= lowest && id <= highest; }
};

// A set of marks, one bit per element, packed 32 to a word.
class CorvaneMarkBits {
 public:
  // Room for `count` marks, all clear. False when the memory cannot be had.
  bool Reset(int count);
  int Count() const { return count; }
  void Mark(uint32_t i) { words[i >> 5] |= 1u << (i & 31); }
  bool IsMarked(uint32_t i) const { return (words[i >> 5] >> (i & 31)) & 1u; }
  // Calls visit(i) for every marked i, in ascending order; cheap where few are marked.
  template <class Visitor>
  void ForEachMarked(Visitor visit) const {
    int wordCount = (count + 31) / 32;
    for (int w = 0; w < wordCount; w++)
      for (uint32_t bits = words[w]; bits != 0; bits &= bits - 1)
        visit(w * 32 + __builtin_ctz(bits));
  }

 private:
  std::unique_ptr<uint32_t[]> words;
  int count = 0;
};

// What one pass found: the vertices and the faces it selects.
struct CorvaneBorderMarks {
  bool Reset(int vertexCount, int faceCount) {
    return vertices.Reset(vertexCount) && faces.Reset(faceCount);
  }
  CorvaneMarkBits vertices;
  CorvaneMarkBits faces;
};

// The material IDs seen on a mesh's faces: a bit for each ID below kMaxMaterialIds, and a count
// of the faces whose ID lies beyond them.
struct CorvanePresentIds {
  uint32_t words[kMaxMaterialIds / 32] = {};
  int facesBeyond = 0;

  void Add(uint16_t id) {
    if (id >= kMaxMaterialIds) {
      facesBeyond++;
      return;
    }
    words[id >> 5] |= 1u << (id & 31);
  }
  // IDs of kMaxMaterialIds and more have no bit of their own; together they count as one more.
  int DistinctCount() const {
    int count = facesBeyond > 0 ? 1 : 0;
    for (uint32_t word : words) count += __builtin_popcount(word);
    return count;
  }
};

enum class CorvaneBorderResult {
  kOk,              // the marks hold the selection
  kBadVertexIndex,  // a face names a vertex at or past vertexCount; the marks mean nothing
  kOutOfMemory,     // the table or the marks could not be had; the marks mean nothing
};

// A table of one 16-bit entry per vertex, every entry kNoMaterialId; null when memory is short.
std::unique_ptr<uint16_t[]> NewFirstIdTable(int vertexCount);

// Walks faces 0 to faceCount - 1 once. Every face's material ID goes into `ids`; then, for
// corners 0, 1 and 2, a corner of a face whose material ID lies in `range` stores that ID in its
// vertex's table entry when the entry is still kNoMaterialId; when the entry holds another ID,
// the vertex and the face are marked.
//
// FaceRecord is any record with vertex indices v[0], v[1], v[2] (unsigned 32-bit) and
// getMatID() (unsigned 16-bit), such as the host's Face. The indices come from outside: every
// face, in range or not, is checked against vertexCount before its indices are used, and a bad
// one ends the pass with kBadVertexIndex. `range.highest` must be below kNoMaterialId.
template <class FaceRecord>
CorvaneBorderResult FindBorderVertices(const FaceRecord* faces, int faceCount, int vertexCount,
                                       CorvaneIdRange range, CorvaneBorderMarks& marks,
                                       CorvanePresentIds& ids) {
  if (faceCount < 0 || vertexCount < 0 || (faceCount > 0 && !faces))
    return CorvaneBorderResult::kBadVertexIndex;
  std::unique_ptr<uint16_t[]> firstIdOfVertex = NewFirstIdTable(vertexCount);
  if (vertexCount > 0 && !firstIdOfVertex) return CorvaneBorderResult::kOutOfMemory;
  if (!marks.Reset(vertexCount, faceCount)) return CorvaneBorderResult::kOutOfMemory;

  const uint32_t vertexLimit = (uint32_t)vertexCount;
  uint16_t* firstIds = firstIdOfVertex.get();
  for (int f = 0; f < faceCount; f++) {
    const FaceRecord& face = faces[f];
    const uint32_t corners[3] = {face.v[0], face.v[1], face.v[2]};
    if (corners[0] >= vertexLimit || corners[1] >= vertexLimit || corners[2] >= vertexLimit)
      return CorvaneBorderResult::kBadVertexIndex;
    const uint16_t id = face.getMatID();
    ids.Add(id);
    if (!range.Contains(id)) continue;
    for (uint32_t v : corners) {
      uint16_t& firstId = firstIds[v];
      if (firstId == kNoMaterialId) {
        firstId = id;
      } else if (firstId != id) {
        marks.vertices.Mark(v);
        marks.faces.Mark((uint32_t)f);
      }
    }
  }
  return CorvaneBorderResult::kOk;
}
