// The split of a mesh by material ID, worked out once for all IDs. It works on plain arrays and
// builds without the host's headers; the host glue (dravick_split_command.cpp) hands it the
// mesh's own face records and the piece meshes' arrays.
//
// A piece is made of the faces of one material ID in ascending source order (each record copied
// whole, its corners renumbered), of the vertices those faces use in ascending source order
// (each once), and likewise of the texture vertices and texture faces when the source has
// texture faces. Working this out ID by ID would walk every face and vertex once per ID; the
// plan costs a fixed number of passes over the faces and vertices plus the size of the pieces,
// whatever the number of IDs.
//
// Use: Build the plan, give every piece arrays of PieceSize(i) (or none, for a piece that is not
// made), then FillPieces.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <new>

#include "material_ids.h"

struct DravickPieceSize {
  int materialId;  // 0 .. kMaxMaterialIds - 1, as the mesh stores it
  int faceCount;   // at least 1
  int vertexCount;
  int textureVertexCount;  // 0 when the source has no texture faces
};

enum class DravickPlanResult {
  kOk,
  // A face names a vertex or texture vertex past the source's counts, or a count is negative,
  // or an array the counts need is missing: nothing is planned.
  kInconsistentMesh,
  kOutOfMemory,
};

// The source mesh as the plan reads it. FaceRecord is any record with vertex indices v[0..2]
// (unsigned 32-bit) and getMatID() (unsigned 16-bit), such as the host's Face; TextureFace any
// record with indices t[0..2], such as the host's TVFace; Position any copyable vertex.
template <class FaceRecord, class TextureFace, class Position>
struct DravickSourceArrays {
  int faceCount;
  const FaceRecord* faces;
  int vertexCount;
  const Position* positions;
  // Texture data, or 0 and null: the source has texture faces when textureFaces is not null;
  // then it holds faceCount of them.
  int textureVertexCount;
  const Position* textureVertices;
  const TextureFace* textureFaces;
};

// Where one piece's arrays are, each of its PieceSize; faces null for a piece that is not made.
template <class FaceRecord, class TextureFace, class Position>
struct DravickPieceArrays {
  FaceRecord* faces;
  Position* positions;
  TextureFace* textureFaces;  // with texture data
  Position* textureVertices;  // with texture data
};

template <class FaceRecord, class TextureFace, class Position>
class DravickSplitPlan {
 public:
  typedef DravickSourceArrays<FaceRecord, TextureFace, Position> Source;
  typedef DravickPieceArrays<FaceRecord, TextureFace, Position> Piece;

  DravickSplitPlan() {}
  DravickSplitPlan(const DravickSplitPlan&) = delete;
  DravickSplitPlan& operator=(const DravickSplitPlan&) = delete;

  // Plans one piece for every material ID below kMaxMaterialIds that a face of `source` carries,
  // in ascending ID order; faces with higher IDs go into no piece. Every face is checked, those
  // too, before anything is planned. Everything FillPieces needs is allocated here.
  DravickPlanResult Build(const Source& source);

  int PieceCount() const { return pieceCount; }
  // Faces whose material ID lies beyond the ID set: they are in no piece.
  int FacesInNoPiece() const { return facesInNoPiece; }
  DravickPieceSize PieceSize(int piece) const;
  // The source faces of a piece, ascending (PieceSize().faceCount of them).
  const int* PieceFaces(int piece) const { return plannedFaces.get() + pieceFaceStart[piece]; }

  // Fills the pieces: pieces[i] is piece i's arrays. `source` is what the plan was built from,
  // unchanged.
  void FillPieces(const Source& source, const Piece* pieces);

 private:
  // How the pieces' faces use one kind of vertex (positions, or texture vertices). Each vertex
  // has one entry for every piece that uses it, the entries of a vertex in ascending piece order,
  // the vertices' entries in ascending vertex order.
  struct VertexUse {
    int vertexCount = 0;
    std::unique_ptr<int[]> entryStart;  // vertexCount + 1: vertex v's entries are
                                        // entryStart[v] .. entryStart[v + 1] - 1
    std::unique_ptr<int[]> scratch;     // vertexCount: while counting, the last piece (+ 1) that
                                        // used the vertex; while filling, its next free entry
    std::unique_ptr<int[]> entryPiece;   // per entry: the piece
    std::unique_ptr<int[]> entryNumber;  // per entry: the vertex's index in that piece
    std::unique_ptr<int[]> pieceVertexCount;
    std::unique_ptr<int[]> nextNumber;  // per piece, while numbering
  };

  // A zeroed array of `count` ints, or null.
  static std::unique_ptr<int[]> Ints(int count) {
    return std::unique_ptr<int[]>(new (std::nothrow) int[count > 0 ? count : 1]());
  }
  static uint32_t Corner(const FaceRecord& face, int corner) { return face.v[corner]; }
  static uint32_t Corner(const TextureFace& face, int corner) { return face.t[corner]; }
  static void SetCorner(FaceRecord& face, int corner, uint32_t index) { face.v[corner] = index; }
  static void SetCorner(TextureFace& face, int corner, uint32_t index) { face.t[corner] = index; }
  template <class Record>
  static bool CornersInRange(const Record* records, int faceCount, int vertexCount);
  static bool IsConsistent(const Source& source);

  DravickPlanResult GroupFacesByMaterial(const Source& source);
  template <class Record>
  DravickPlanResult CountVertexUse(const Record* records, int vertexCount, VertexUse& use);
  template <class Record, class PieceRecords, class PiecePositions>
  void FillVertexUse(const Record* records, const Position* positions, VertexUse& use,
                     const Piece* pieces, PieceRecords recordsOf, PiecePositions positionsOf);

  int pieceCount = 0;
  int facesInNoPiece = 0;
  bool hasTextureFaces = false;
  std::unique_ptr<int[]> pieceIds;        // the material ID of each piece
  std::unique_ptr<int[]> pieceFaceStart;  // pieceCount + 1 entries into plannedFaces
  std::unique_ptr<int[]> plannedFaces;    // every piece's source faces, by piece, ascending
  VertexUse vertices;
  VertexUse textureVertices;  // only with texture faces
};

template <class F, class T, class P>
template <class Record>
bool DravickSplitPlan<F, T, P>::CornersInRange(const Record* records, int faceCount,
                                               int vertexCount) {
  const uint32_t limit = (uint32_t)vertexCount;
  for (int f = 0; f < faceCount; f++) {
    const Record& record = records[f];
    if (Corner(record, 0) >= limit || Corner(record, 1) >= limit || Corner(record, 2) >= limit)
      return false;
  }
  return true;
}

template <class F, class T, class P>
bool DravickSplitPlan<F, T, P>::IsConsistent(const Source& source) {
  if (source.faceCount < 0 || source.vertexCount < 0 || source.textureVertexCount < 0)
    return false;
  if ((source.faceCount > 0 && !source.faces) || (source.vertexCount > 0 && !source.positions))
    return false;
  if (!CornersInRange(source.faces, source.faceCount, source.vertexCount)) return false;
  if (!source.textureFaces) return true;
  if (source.textureVertexCount > 0 && !source.textureVertices) return false;
  return CornersInRange(source.textureFaces, source.faceCount, source.textureVertexCount);
}

template <class F, class T, class P>
DravickPlanResult DravickSplitPlan<F, T, P>::Build(const Source& source) {
  pieceCount = 0;
  facesInNoPiece = 0;
  hasTextureFaces = source.faceCount > 0 && source.textureFaces;
  if (!IsConsistent(source)) return DravickPlanResult::kInconsistentMesh;
  DravickPlanResult result = GroupFacesByMaterial(source);
  if (result != DravickPlanResult::kOk) return result;
  result = CountVertexUse(source.faces, source.vertexCount, vertices);
  if (result != DravickPlanResult::kOk || !hasTextureFaces) return result;
  return CountVertexUse(source.textureFaces, source.textureVertexCount, textureVertices);
}

template <class F, class T, class P>
DravickPieceSize DravickSplitPlan<F, T, P>::PieceSize(int piece) const {
  DravickPieceSize size;
  size.materialId = pieceIds[piece];
  size.faceCount = pieceFaceStart[piece + 1] - pieceFaceStart[piece];
  size.vertexCount = vertices.pieceVertexCount[piece];
  size.textureVertexCount = hasTextureFaces ? textureVertices.pieceVertexCount[piece] : 0;
  return size;
}

// A counting sort of the faces by material ID: stable, so every piece's faces stay ascending.
template <class F, class T, class P>
DravickPlanResult DravickSplitPlan<F, T, P>::GroupFacesByMaterial(const Source& source) {
  std::unique_ptr<int[]> facesOfId = Ints(kMaxMaterialIds);
  if (!facesOfId) return DravickPlanResult::kOutOfMemory;
  int plannedCount = 0;
  for (int f = 0; f < source.faceCount; f++) {
    int id = source.faces[f].getMatID();
    if (id >= kMaxMaterialIds) continue;  // beyond the ID set: in no piece
    facesOfId[id]++;
    plannedCount++;
  }
  facesInNoPiece = source.faceCount - plannedCount;
  // Every planned face gives three vertex entries at most, which must stay countable.
  if (plannedCount > INT_MAX / 3) return DravickPlanResult::kOutOfMemory;

  std::unique_ptr<int[]> pieceOfId = Ints(kMaxMaterialIds);
  pieceIds = Ints(kMaxMaterialIds);
  if (!pieceOfId || !pieceIds) return DravickPlanResult::kOutOfMemory;
  for (int id = 0; id < kMaxMaterialIds; id++) {
    if (facesOfId[id] == 0) continue;
    pieceOfId[id] = pieceCount;
    pieceIds[pieceCount++] = id;
  }

  pieceFaceStart = Ints(pieceCount + 1);
  std::unique_ptr<int[]> cursor = Ints(pieceCount);
  plannedFaces = Ints(plannedCount);
  if (!pieceFaceStart || !cursor || !plannedFaces) return DravickPlanResult::kOutOfMemory;
  for (int piece = 0; piece < pieceCount; piece++) {
    cursor[piece] = pieceFaceStart[piece];
    pieceFaceStart[piece + 1] = pieceFaceStart[piece] + facesOfId[pieceIds[piece]];
  }
  for (int f = 0; f < source.faceCount; f++) {
    int id = source.faces[f].getMatID();
    if (id >= kMaxMaterialIds) continue;
    plannedFaces[cursor[pieceOfId[id]]++] = f;
  }
  return DravickPlanResult::kOk;
}

// Counts, per vertex, the pieces that use it, walking the planned faces piece by piece.
template <class F, class T, class P>
template <class Record>
DravickPlanResult DravickSplitPlan<F, T, P>::CountVertexUse(const Record* records,
                                                             int vertexCount, VertexUse& use) {
  if (vertexCount >= INT_MAX) return DravickPlanResult::kOutOfMemory;
  use.vertexCount = vertexCount;
  use.entryStart = Ints(vertexCount + 1);
  use.scratch = Ints(vertexCount);
  use.pieceVertexCount = Ints(pieceCount);
  use.nextNumber = Ints(pieceCount);
  if (!use.entryStart || !use.scratch || !use.pieceVertexCount || !use.nextNumber)
    return DravickPlanResult::kOutOfMemory;
  // entryStart[v + 1] counts the pieces of vertex v for now.
  for (int piece = 0; piece < pieceCount; piece++) {
    for (int k = pieceFaceStart[piece]; k < pieceFaceStart[piece + 1]; k++) {
      const Record& record = records[plannedFaces[k]];
      for (int corner = 0; corner < 3; corner++) {
        int v = (int)Corner(record, corner);
        if (use.scratch[v] == piece + 1) continue;
        use.scratch[v] = piece + 1;
        use.entryStart[v + 1]++;
        use.pieceVertexCount[piece]++;
      }
    }
  }
  for (int v = 0; v < vertexCount; v++) use.entryStart[v + 1] += use.entryStart[v];
  int entryCount = use.entryStart[vertexCount];
  use.entryPiece = Ints(entryCount);
  use.entryNumber = Ints(entryCount);
  if (!use.entryPiece || !use.entryNumber) return DravickPlanResult::kOutOfMemory;
  return DravickPlanResult::kOk;
}

template <class F, class T, class P>
void DravickSplitPlan<F, T, P>::FillPieces(const Source& source, const Piece* pieces) {
  FillVertexUse(
      source.faces, source.positions, vertices, pieces,
      [](const Piece& piece) { return piece.faces; },
      [](const Piece& piece) { return piece.positions; });
  if (!hasTextureFaces) return;
  FillVertexUse(
      source.textureFaces, source.textureVertices, textureVertices, pieces,
      [](const Piece& piece) { return piece.faces ? piece.textureFaces : nullptr; },
      [](const Piece& piece) { return piece.textureVertices; });
}

// Three steps: the pieces' records are copied with each corner naming the entry of its vertex
// and piece; the entries, walked in ascending vertex order, number each piece's vertices and
// copy their positions; the corners then take their entries' numbers.
template <class F, class T, class P>
template <class Record, class PieceRecords, class PiecePositions>
void DravickSplitPlan<F, T, P>::FillVertexUse(const Record* records, const P* positions,
                                              VertexUse& use, const Piece* pieces,
                                              PieceRecords recordsOf, PiecePositions positionsOf) {
  for (int v = 0; v < use.vertexCount; v++) use.scratch[v] = use.entryStart[v];
  for (int piece = 0; piece < pieceCount; piece++) {
    int first = pieceFaceStart[piece];
    Record* pieceRecords = recordsOf(pieces[piece]);
    for (int k = first; k < pieceFaceStart[piece + 1]; k++) {
      Record record = records[plannedFaces[k]];
      for (int corner = 0; corner < 3; corner++) {
        // A vertex's entries come in ascending piece order, so the piece's entry, if it has one
        // yet, is the vertex's last.
        int v = (int)Corner(record, corner);
        int next = use.scratch[v];
        int entry = next - 1;
        if (next == use.entryStart[v] || use.entryPiece[entry] != piece) {
          entry = next;
          use.entryPiece[entry] = piece;
          use.scratch[v] = next + 1;
        }
        SetCorner(record, corner, (uint32_t)entry);
      }
      if (pieceRecords) pieceRecords[k - first] = record;
    }
  }

  for (int piece = 0; piece < pieceCount; piece++) use.nextNumber[piece] = 0;
  for (int v = 0; v < use.vertexCount; v++) {
    for (int entry = use.entryStart[v]; entry < use.entryStart[v + 1]; entry++) {
      int piece = use.entryPiece[entry];
      int number = use.nextNumber[piece]++;
      use.entryNumber[entry] = number;
      if (recordsOf(pieces[piece])) positionsOf(pieces[piece])[number] = positions[v];
    }
  }

  for (int piece = 0; piece < pieceCount; piece++) {
    Record* pieceRecords = recordsOf(pieces[piece]);
    if (!pieceRecords) continue;
    int faceCount = pieceFaceStart[piece + 1] - pieceFaceStart[piece];
    for (int k = 0; k < faceCount; k++)
      for (int corner = 0; corner < 3; corner++)
        SetCorner(pieceRecords[k], corner,
                  (uint32_t)use.entryNumber[Corner(pieceRecords[k], corner)]);
  }
}
