/*
 * Moves a mesh between memory and scene-file chunks, one chunk per array. Writing copies each
 * array out as it lies and leaves out the empty ones, so an absent chunk means an empty array.
 * Reading first notes where each known chunk lies, then derives the record counts from the chunk
 * sizes, allocates, copies, and finally checks corner indices and selections. Every failure leaves
 * the mesh emptied, with the file offset in the message when the data is at fault.
 */
#include "scene/scene_mesh_chunks.h"

#include <cstring>

#include "scene/scene_file_chunks.h"

namespace {
// The records are written as they lie in memory: little-endian, as the host's processors are.
static_assert(sizeof(Point3) == kMeshPointSize, "a point is three floats");
static_assert(sizeof(Face) == kMeshFaceSize, "a face record is 20 bytes");
static_assert(sizeof(TVFace) == kMeshCornerSize, "a texture face is three indices");

SceneChunkResult PutArray(SceneChunkWriter& writer, uint16_t id, const void* records, int count,
                          size_t recordSize) {
  // An empty array gets no chunk at all, which the reader takes as a count of zero.
  if (!records || count <= 0) return SceneChunkResult::kOk;
  writer.BeginChunk(id);
  writer.Write(records, (size_t)count * recordSize);
  return writer.EndChunk();
}

// Bit i of the selection at bit i % 8 of byte i / 8, for `count` bits.
SceneChunkResult PutSelection(SceneChunkWriter& writer, uint16_t id, const BitArray& bits,
                              int count) {
  // With nothing selected the chunk is left out; on reading, its absence leaves the selection
  // untouched.
  if (count <= 0 || bits.NumberSet() == 0) return SceneChunkResult::kOk;
  // Rounded up to whole bytes: 10 bits take (10 + 7) / 8 = 2 bytes, and item 9 is bit 1 of byte 1.
  std::vector<uint8_t> packed(((size_t)count + 7) / 8, 0);
  // A bit array shorter than the count leaves the remaining bits clear; a longer one is cut at the
  // count, so the chunk size follows the mesh and not the bit array.
  int held = bits.GetSize() < count ? bits.GetSize() : count;
  for (int i = 0; i < held; i++)
    if (bits[i]) packed[(size_t)i / 8] |= (uint8_t)(1u << (i % 8));
  writer.BeginChunk(id);
  writer.Write(packed.data(), packed.size());
  return writer.EndChunk();
}

// A chunk's payload as the reader shows it. It owns nothing, so the reader's bytes must stay in
// place until they have been copied into the mesh.
struct Span {
  const uint8_t* bytes = nullptr;  // null: the chunk is absent
  size_t size = 0;
  size_t offset = 0;  // of the chunk's header in the file
};

struct MeshSpans {
  Span vertices, faces, textureVertices, textureFaces, colorVertices, colorFaces;
  Span vertexSelection, faceSelection;

  // Null for an id that is no mesh array, which makes the reading loop pass over that chunk.
  Span* Of(uint16_t id) {
    switch (id) {
      case kMeshVerticesChunk: return &vertices;
      case kMeshFacesChunk: return &faces;
      case kMeshTextureVerticesChunk: return &textureVertices;
      case kMeshTextureFacesChunk: return &textureFaces;
      case kMeshColorVerticesChunk: return &colorVertices;
      case kMeshColorFacesChunk: return &colorFaces;
      case kMeshVertexSelectionChunk: return &vertexSelection;
      case kMeshFaceSelectionChunk: return &faceSelection;
    }
    return nullptr;
  }
};

std::string At(size_t offset) {
  return "offset " + std::to_string((unsigned long long)offset) + ": ";
}

// The record count of a span, or -1 (with the problem) when it is not whole records.
int RecordCount(const Span& span, uint16_t id, size_t recordSize, const char* records,
                std::string& problem) {
  // An absent chunk has size 0 and so counts 0 records. With 12-byte points, 36 bytes give 3,
  // while 40 bytes leave 4 over and give -1.
  if (span.size % recordSize == 0) return (int)(span.size / recordSize);
  problem = At(span.offset) + "mesh chunk " + ChunkIdText(id) + " of " +
            std::to_string((unsigned long long)span.size) + " bytes is not a whole number of " +
            std::to_string((unsigned long long)recordSize) + "-byte " + records;
  return -1;
}

// One name for the three corner indices of either record type, so that CornersBelow can serve
// both.
const DWORD* Corners(const Face& face) { return face.v; }
const DWORD* Corners(const TVFace& face) { return face.t; }

// Every corner index of the records below `limit`.
template <class Record>
bool CornersBelow(const Record* records, int count, int limit, const Span& span,
                  const char* recordName, const char* targetName, std::string& problem) {
  for (int i = 0; i < count; i++) {
    const DWORD* corner = Corners(records[i]);
    for (int k = 0; k < 3; k++) {
      // The indices are unsigned, so a single comparison covers the range: with a limit of 8, 0 to
      // 7 pass. A limit of 0 refuses any corner, so faces without vertices fail here.
      if (corner[k] < (DWORD)limit) continue;
      problem = At(span.offset) + recordName + " " + std::to_string(i) + " names " + targetName +
                " " + std::to_string(corner[k]) + " of " + std::to_string(limit);
      return false;
    }
  }
  return true;
}

bool TakeSelection(const Span& span, uint16_t id, int count, BitArray& bits, const char* what,
                   std::string& problem) {
  if (!span.bytes) return true;
  size_t expected = ((size_t)count + 7) / 8;
  // The size must match exactly: for 10 vertices only 2 bytes will do. The unused high bits of the
  // last byte are never looked at.
  if (span.size != expected) {
    problem = At(span.offset) + what + " selection chunk " + ChunkIdText(id) + " holds " +
              std::to_string((unsigned long long)span.size) + " bytes; " + std::to_string(count) +
              " bits take " + std::to_string((unsigned long long)expected);
    return false;
  }
  for (int i = 0; i < count; i++)
    if (span.bytes[(size_t)i / 8] & (1u << (i % 8))) bits.Set(i);
  return true;
}

// For failures once allocation has begun: it frees what the mesh already holds, so that the caller
// never gets half-read arrays. Earlier failures return directly, as the mesh is still empty then.
MeshChunksResult Fail(Mesh& mesh, MeshChunksResult result) {
  mesh.FreeAll();
  return result;
}
}  // namespace

// The order of the chunks does not matter to ReadMeshChunks, which finds them by id before using
// any. The single results are dropped here, and the writer's own result answers for them all.
SceneChunkResult WriteMeshChunks(SceneChunkWriter& writer, const Mesh& mesh) {
  PutArray(writer, kMeshVerticesChunk, mesh.verts, mesh.numVerts, kMeshPointSize);
  PutArray(writer, kMeshFacesChunk, mesh.faces, mesh.numFaces, kMeshFaceSize);
  PutArray(writer, kMeshTextureVerticesChunk, mesh.tVerts, mesh.numTVerts, kMeshPointSize);
  PutArray(writer, kMeshTextureFacesChunk, mesh.tvFace, mesh.getNumTVFaces(), kMeshCornerSize);
  PutArray(writer, kMeshColorVerticesChunk, mesh.vertCol, mesh.numCVerts, kMeshPointSize);
  PutArray(writer, kMeshColorFacesChunk, mesh.vcFace, mesh.getNumVCFaces(), kMeshCornerSize);
  PutSelection(writer, kMeshVertexSelectionChunk, mesh.vertSel, mesh.numVerts);
  PutSelection(writer, kMeshFaceSelectionChunk, mesh.faceSel, mesh.numFaces);
  return writer.Result();
}

MeshChunksResult ReadMeshChunks(SceneChunkReader& reader, Mesh& mesh, std::string& problem) {
  mesh.FreeAll();
  // Empty object data is accepted: a mesh without arrays writes no chunks, and has to read back as
  // an empty mesh.
  if (!reader.HoldsChunks() && reader.PayloadSize() > 0) {
    problem = At(reader.ChunkOffset()) + "the mesh data holds raw bytes instead of chunks";
    return MeshChunksResult::kNotChunks;
  }
  MeshSpans spans;
  while (reader.OpenChunk() == SceneChunkResult::kOk) {
    Span* span = spans.Of(reader.ChunkId());
    // Only the place of the payload is noted. Faces can be checked against the vertex count only
    // when all chunks have been seen, since they may come in any order.
    if (span) *span = Span{reader.Payload(), reader.PayloadSize(), reader.ChunkOffset()};
    reader.CloseChunk();
  }

  // All six counts are taken before any is tested, so when several chunks are broken `problem`
  // describes the last of them.
  const int vertexCount =
      RecordCount(spans.vertices, kMeshVerticesChunk, kMeshPointSize, "vertices", problem);
  const int faceCount = RecordCount(spans.faces, kMeshFacesChunk, kMeshFaceSize, "faces", problem);
  const int textureVertexCount = RecordCount(spans.textureVertices, kMeshTextureVerticesChunk,
                                             kMeshPointSize, "texture vertices", problem);
  const int textureFaceCount = RecordCount(spans.textureFaces, kMeshTextureFacesChunk,
                                           kMeshCornerSize, "texture faces", problem);
  const int colorVertexCount = RecordCount(spans.colorVertices, kMeshColorVerticesChunk,
                                           kMeshPointSize, "colour vertices", problem);
  const int colorFaceCount =
      RecordCount(spans.colorFaces, kMeshColorFacesChunk, kMeshCornerSize, "colour faces", problem);
  if (vertexCount < 0 || faceCount < 0 || textureVertexCount < 0 || textureFaceCount < 0 ||
      colorVertexCount < 0 || colorFaceCount < 0)
    return MeshChunksResult::kPartialRecord;
  // Texture faces run parallel to the faces, one for each, so 10 of them for 12 faces are refused.
  // A mesh without the chunk is fine, whatever its face count.
  if (spans.textureFaces.bytes && textureFaceCount != faceCount) {
    problem = At(spans.textureFaces.offset) + std::to_string(textureFaceCount) +
              " texture faces for " + std::to_string(faceCount) + " faces";
    return MeshChunksResult::kCountMismatch;
  }
  if (spans.colorFaces.bytes && colorFaceCount != faceCount) {
    problem = At(spans.colorFaces.offset) + std::to_string(colorFaceCount) + " colour faces for " +
              std::to_string(faceCount) + " faces";
    return MeshChunksResult::kCountMismatch;
  }

  // The chain stops at the first array that cannot be had. The optional face arrays below are
  // requested only when the file has records for them.
  bool allocated = mesh.setNumVerts(vertexCount) && mesh.setNumFaces(faceCount) &&
                   mesh.setNumTVerts(textureVertexCount) && mesh.setNumVertCol(colorVertexCount);
  if (allocated && textureFaceCount > 0) allocated = mesh.setNumTVFaces(textureFaceCount) != FALSE;
  if (allocated && colorFaceCount > 0) allocated = mesh.setNumVCFaces(colorFaceCount) != FALSE;
  if (!allocated) {
    problem = "the mesh of " + std::to_string(vertexCount) + " vertices and " +
              std::to_string(faceCount) + " faces is too large for the memory";
    return Fail(mesh, MeshChunksResult::kOutOfMemory);
  }
  // Each count was derived from its span's size, so the span's bytes fill the allocated records
  // exactly. Testing the count first also keeps memcpy away from the null pointer of an absent
  // chunk.
  if (vertexCount > 0) memcpy(mesh.verts, spans.vertices.bytes, spans.vertices.size);
  if (faceCount > 0) memcpy(mesh.faces, spans.faces.bytes, spans.faces.size);
  if (textureVertexCount > 0)
    memcpy(mesh.tVerts, spans.textureVertices.bytes, spans.textureVertices.size);
  if (textureFaceCount > 0) memcpy(mesh.tvFace, spans.textureFaces.bytes, spans.textureFaces.size);
  if (colorVertexCount > 0)
    memcpy(mesh.vertCol, spans.colorVertices.bytes, spans.colorVertices.size);
  if (colorFaceCount > 0) memcpy(mesh.vcFace, spans.colorFaces.bytes, spans.colorFaces.size);

  // The indices are checked in the mesh's own copy, where they can be read as typed records. Each
  // kind of face has its own limit: texture faces are held against the texture vertices, not the
  // mesh's vertices.
  if (!CornersBelow(mesh.faces, faceCount, vertexCount, spans.faces, "face", "vertex", problem) ||
      !CornersBelow(mesh.tvFace, textureFaceCount, textureVertexCount, spans.textureFaces,
                    "texture face", "texture vertex", problem) ||
      !CornersBelow(mesh.vcFace, colorFaceCount, colorVertexCount, spans.colorFaces, "colour face",
                    "colour vertex", problem))
    return Fail(mesh, MeshChunksResult::kIndexOutOfRange);
  // The selections come last because their sizes depend on the final counts. A wrong size discards
  // the whole mesh, not just the selection.
  if (!TakeSelection(spans.vertexSelection, kMeshVertexSelectionChunk, vertexCount, mesh.vertSel,
                     "vertex", problem) ||
      !TakeSelection(spans.faceSelection, kMeshFaceSelectionChunk, faceCount, mesh.faceSel, "face",
                     problem))
    return Fail(mesh, MeshChunksResult::kCountMismatch);
  return MeshChunksResult::kOk;
}
