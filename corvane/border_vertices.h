// The pass at the heart of corvane's selection: one walk over a triangle mesh's faces that finds
// the vertices where faces of different material IDs inside a range meet, and the faces at which
// such a difference was found. It works on plain arrays and builds without the host's headers;
// the host glue (border_selection.cpp) hands it the mesh's own face records.
#pragma once

#include <cstdint>
#include <memory>

// Entry of the per-vertex table for a vertex that no in-range face has used yet.
const uint16_t kNoMaterialId = 0xFFFF;

// Material IDs lowest to highest, both included.
struct MaterialIdRange {
  uint16_t lowest;
  uint16_t highest;
  bool Contains(uint16_t id) const { return id >= lowest && id <= highest; }
};

// What one pass found: a byte per vertex and per face, 1 where it is selected, 0 elsewhere.
class BorderMarks {
 public:
  // Room for the counts, every mark 0. False when the memory cannot be had.
  bool Reset(int vertexCount, int faceCount);

  int VertexCount() const { return vertexCount; }
  int FaceCount() const { return faceCount; }
  uint8_t* Vertices() { return vertices.get(); }
  uint8_t* Faces() { return faces.get(); }
  const uint8_t* Vertices() const { return vertices.get(); }
  const uint8_t* Faces() const { return faces.get(); }

 private:
  std::unique_ptr<uint8_t[]> vertices;
  std::unique_ptr<uint8_t[]> faces;
  int vertexCount = 0;
  int faceCount = 0;
};

enum class BorderPassResult {
  kDone,            // the marks hold the selection
  kBadVertexIndex,  // a face names a vertex at or past vertexCount; the marks mean nothing
  kOutOfMemory,     // the table or the marks could not be had; the marks mean nothing
};

// A table of one 16-bit entry per vertex, every entry kNoMaterialId; null when memory is short.
std::unique_ptr<uint16_t[]> NewFirstIdTable(int vertexCount);

// Walks faces 0 to faceCount - 1 and, within each, corners 0, 1 and 2. A corner of a face whose
// material ID lies in `range` stores that ID in its vertex's table entry when the entry is still
// kNoMaterialId; when the entry holds another ID, the vertex and the face are marked.
//
// FaceRecord is any record with vertex indices v[0], v[1], v[2] (unsigned 32-bit) and
// getMatID() (unsigned 16-bit), such as the host's Face. The indices come from outside: every
// face, in range or not, is checked against vertexCount before its indices are used, and a bad
// one ends the pass with kBadVertexIndex. `range.highest` must be below kNoMaterialId.
template <class FaceRecord>
BorderPassResult FindBorderVertices(const FaceRecord* faces, int faceCount, int vertexCount,
                                    MaterialIdRange range, BorderMarks& marks) {
  if (faceCount < 0 || vertexCount < 0 || (faceCount > 0 && !faces))
    return BorderPassResult::kBadVertexIndex;
  std::unique_ptr<uint16_t[]> firstIdOfVertex = NewFirstIdTable(vertexCount);
  if (vertexCount > 0 && !firstIdOfVertex) return BorderPassResult::kOutOfMemory;
  if (!marks.Reset(vertexCount, faceCount)) return BorderPassResult::kOutOfMemory;

  const uint32_t vertexLimit = (uint32_t)vertexCount;
  uint16_t* firstIds = firstIdOfVertex.get();
  uint8_t* vertexMarks = marks.Vertices();
  uint8_t* faceMarks = marks.Faces();
  for (int f = 0; f < faceCount; f++) {
    const FaceRecord& face = faces[f];
    const uint32_t corners[3] = {face.v[0], face.v[1], face.v[2]};
    if (corners[0] >= vertexLimit || corners[1] >= vertexLimit || corners[2] >= vertexLimit)
      return BorderPassResult::kBadVertexIndex;
    const uint16_t id = face.getMatID();
    if (!range.Contains(id)) continue;
    for (uint32_t v : corners) {
      uint16_t& firstId = firstIds[v];
      if (firstId == kNoMaterialId) {
        firstId = id;
      } else if (firstId != id) {
        vertexMarks[v] = 1;
        faceMarks[f] = 1;
      }
    }
  }
  return BorderPassResult::kDone;
}
