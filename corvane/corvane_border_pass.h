// The pass at the heart of corvane's selection: one walk over a triangle mesh's faces that finds
// the vertices where faces of different material IDs inside a range meet, and the faces at which
// such a difference was found. It reads the SDK's plain face records and builds without
// <windows.h>; the host glue (corvane_select.cpp) hands it the mesh's own arrays.
#pragma once

#include <cstdint>
#include <memory>

#include "hostsdk/mesh.h"
#include "material_ids.h"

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
  int DistinctCount() const;
};

enum class CorvaneBorderResult {
  kOk,              // the marks hold the selection
  kBadVertexIndex,  // a face names a vertex at or past vertexCount; the marks mean nothing
  kOutOfMemory,     // the pass's table or the marks could not be had; the marks mean nothing
};

// Walks faces 0 to faceCount - 1 once. Every face's material ID goes into `ids`; then, for
// corners 0, 1 and 2, a corner of a face whose material ID lies in `range` gives that ID to its
// vertex when the vertex has none yet; when the vertex has another ID, the vertex and the face
// are marked.
//
// `faces` holds faceCount records and may be null only when faceCount is 0. The indices come
// from outside: every face, in range or not, is checked against vertexCount before its indices
// are used, and a bad one, a negative count or missing faces end the pass with kBadVertexIndex.
// `marks` is reset to vertexCount and faceCount marks; `ids` is added to, not cleared.
// `range.highest` must be below 0xFFFF, which the pass keeps for "no ID yet".
CorvaneBorderResult FindBorderVertices(const Face* faces, int faceCount, int vertexCount,
                                       CorvaneIdRange range, CorvaneBorderMarks& marks,
                                       CorvanePresentIds& ids);
