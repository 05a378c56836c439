/*
 * Finds border vertices in one walk over the faces, remembering for each vertex the first in-range
 * material ID that used it and marking the vertex and the current face when a later one differs.
 * The same walk records the IDs of the faces it reaches, so the caller needs no second one. Marks
 * and table are set up before the walk, and an early return leaves the marks and IDs partly
 * filled.
 */
#include "corvane_border_pass.h"

#include <algorithm>
#include <cassert>
#include <new>

namespace {
// Entry of the per-vertex table for a vertex that no in-range face has used yet.
const uint16_t kNoMaterialId = 0xFFFF;

// A table of one 16-bit entry per vertex, every entry kNoMaterialId; null when memory is short.
std::unique_ptr<uint16_t[]> NewFirstIdTable(int vertexCount) {
  if (vertexCount <= 0) return nullptr;
  std::unique_ptr<uint16_t[]> table(new (std::nothrow) uint16_t[(size_t)vertexCount]);
  if (table) std::fill_n(table.get(), vertexCount, kNoMaterialId);
  return table;
}
}  // namespace

bool CorvaneMarkBits::Reset(int newCount) {
  words.reset();
  count = 0;
  if (newCount < 0) return false;
  // Rounds up to whole words and adds one, so that 0 marks still get a word and 33 marks get
  // three; the trailing parentheses zero them.
  words.reset(new (std::nothrow) uint32_t[(size_t)(newCount + 31) / 32 + 1]());
  if (!words) return false;
  count = newCount;
  return true;
}

int CorvanePresentIds::DistinctCount() const {
  int count = facesBeyond > 0 ? 1 : 0;
  for (uint32_t word : words) count += __builtin_popcount(word);
  return count;
}

CorvaneBorderResult FindBorderVertices(const Face* faces, int faceCount, int vertexCount,
                                       CorvaneIdRange range, CorvaneBorderMarks& marks,
                                       CorvanePresentIds& ids) {
  assert(range.highest < kNoMaterialId && "clamp the range's highest ID to the IDs a mesh has");
  if (faceCount < 0 || vertexCount < 0 || (faceCount > 0 && !faces))
    return CorvaneBorderResult::kBadVertexIndex;
  std::unique_ptr<uint16_t[]> firstIdOfVertex = NewFirstIdTable(vertexCount);
  if (vertexCount > 0 && !firstIdOfVertex) return CorvaneBorderResult::kOutOfMemory;
  if (!marks.Reset(vertexCount, faceCount)) return CorvaneBorderResult::kOutOfMemory;

  const uint32_t vertexLimit = (uint32_t)vertexCount;
  uint16_t* firstIds = firstIdOfVertex.get();
  for (int f = 0; f < faceCount; f++) {
    const Face& face = faces[f];
    const uint32_t corners[3] = {face.v[0], face.v[1], face.v[2]};
    // With no vertices the limit is 0, so the first face already fails here.
    if (corners[0] >= vertexLimit || corners[1] >= vertexLimit || corners[2] >= vertexLimit)
      return CorvaneBorderResult::kBadVertexIndex;
    const uint16_t id = face.getMatID();
    // Recorded before the range test, because DistinctCount covers the whole mesh and not just the
    // range.
    ids.Add(id);
    if (!range.Contains(id)) continue;
    for (uint32_t v : corners) {
      uint16_t& firstId = firstIds[v];
      // The first ID stays for the whole walk: when faces of IDs 3, 5 and 3 share a vertex in that
      // order, only the second gets marked through it, since the third matches the stored 3.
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
