/*
 * Splits a mesh's faces into one piece per material ID and gives each piece its own compact vertex
 * numbering. Build checks the mesh, groups the faces by ID and counts, per vertex, the pieces that
 * use it; these counts become slots in one flat table of vertex-and-piece entries. FillPieces then
 * needs a successful Build and the same unchanged mesh, because it walks the grouped faces again
 * and claims exactly the slots counted before. Positions and texture vertices go through the same
 * templates, each with its own tables. Between the two calls the caller sizes each piece's mesh
 * from PieceSize.
 */
#include "material_split.h"

#include <climits>

#include "material_ids.h"

namespace {
// These overloads hide that the two record types name their corners differently, so one template
// can serve both.
DWORD CornerIndex(const Face& face, int corner) { return face.v[corner]; }
DWORD CornerIndex(const TVFace& face, int corner) { return face.t[corner]; }
void SetCornerIndex(Face& face, int corner, DWORD index) { face.v[corner] = index; }
void SetCornerIndex(TVFace& face, int corner, DWORD index) { face.t[corner] = index; }

// Where a piece mesh keeps one kind of vertex and the face records that name them.
template <class FaceRecord>
struct MeshArrays {
  Point3* positions;
  FaceRecord* records;
};
MeshArrays<Face> PositionArrays(Mesh& mesh) { return {mesh.verts, mesh.faces}; }
MeshArrays<TVFace> TextureArrays(Mesh& mesh) { return {mesh.tVerts, mesh.tvFace}; }

// Every corner of the first faceCount records names one of vertexCount vertices.
template <class FaceRecord>
bool CornersInRange(const FaceRecord* records, int faceCount, int vertexCount) {
  // The count must not be negative here, or the cast would turn it into a huge limit;
  // MeshIsConsistent rules that out first.
  DWORD limit = (DWORD)vertexCount;
  for (int f = 0; f < faceCount; f++) {
    const FaceRecord& record = records[f];
    if (CornerIndex(record, 0) >= limit || CornerIndex(record, 1) >= limit ||
        CornerIndex(record, 2) >= limit)
      return false;
  }
  return true;
}

// Counts and pointers are tested before the corners, since CornersInRange reads the arrays
// unconditionally. Texture faces beyond numFaces are allowed and left unchecked, because only
// those paired with a face are read.
bool MeshIsConsistent(const Mesh& mesh, bool textured) {
  if (mesh.numVerts < 0 || mesh.numFaces < 0) return false;
  if ((mesh.numFaces > 0 && !mesh.faces) || (mesh.numVerts > 0 && !mesh.verts)) return false;
  if (!CornersInRange(mesh.faces, mesh.numFaces, mesh.numVerts)) return false;
  if (!textured) return true;
  if (mesh.getNumTVFaces() < mesh.numFaces || !mesh.tvFace) return false;
  if (mesh.numTVerts < 0 || (mesh.numTVerts > 0 && !mesh.tVerts)) return false;
  return CornersInRange(mesh.tvFace, mesh.numFaces, mesh.numTVerts);
}
}  // namespace

DravickSplitPlan::Result DravickSplitPlan::Build(const Mesh& source) {
  pieceCount = 0;
  facesInNoPiece = 0;
  // A mesh without faces counts as untextured, so it passes the texture checks and yields a plan
  // of zero pieces.
  hasTextureFaces = source.numFaces > 0 && source.getNumTVFaces() > 0;
  if (!MeshIsConsistent(source, hasTextureFaces)) return kInconsistentMesh;
  Result result = GroupFacesByMaterial(source);
  if (result != kPlanned) return result;
  result = CountVertexUse(source.faces, source.numVerts, vertices);
  if (result != kPlanned || !hasTextureFaces) return result;
  return CountVertexUse(source.tvFace, source.numTVerts, textureVertices);
}

DravickPieceSize DravickSplitPlan::PieceSize(int piece) {
  DravickPieceSize size;
  size.materialId = pieceIds[piece];
  size.faceCount = pieceFaceStart[piece + 1] - pieceFaceStart[piece];
  size.vertexCount = vertices.pieceVertexCount[piece];
  size.textureVertexCount = hasTextureFaces ? textureVertices.pieceVertexCount[piece] : 0;
  return size;
}

// A counting sort of the faces by material ID: stable, so every piece's faces stay ascending.
DravickSplitPlan::Result DravickSplitPlan::GroupFacesByMaterial(const Mesh& source) {
  // Faces with IDs 5, 2, 5 give counts of 1 for ID 2 and 2 for ID 5, so piece 0 is ID 2 and piece
  // 1 is ID 5. The starts become 0, 1, 3 and plannedFaces 1, 0, 2.
  Tab<int> facesOfId;
  if (!facesOfId.SetCount(kMaxMaterialIds)) return kOutOfMemory;
  int plannedCount = 0;
  for (int f = 0; f < source.numFaces; f++) {
    int id = source.getFaceMtlIndex(f);
    if (id >= kMaxMaterialIds) continue;  // beyond the ID set: in no piece
    facesOfId[id]++;
    plannedCount++;
  }
  facesInNoPiece = source.numFaces - plannedCount;
  // Each planned face adds at most three entries, so up to 715,827,882 faces the entry total still
  // fits an int.
  if (plannedCount > INT_MAX / 3) return kOutOfMemory;  // the vertex entries could not be counted

  Tab<int> pieceOfId;
  if (!pieceOfId.SetCount(kMaxMaterialIds) || !pieceIds.SetCount(kMaxMaterialIds))
    return kOutOfMemory;
  for (int id = 0; id < kMaxMaterialIds; id++) {
    if (facesOfId[id] == 0) continue;
    pieceOfId[id] = pieceCount;
    pieceIds[pieceCount++] = id;
  }

  Tab<int> cursor;
  if (!pieceFaceStart.SetCount(pieceCount + 1) || !cursor.SetCount(pieceCount) ||
      !plannedFaces.SetCount(plannedCount))
    return kOutOfMemory;
  for (int piece = 0; piece < pieceCount; piece++) {
    // The cursor is a separate copy because it moves as faces are placed, while pieceFaceStart
    // must keep the group bounds for later passes.
    cursor[piece] = pieceFaceStart[piece];
    pieceFaceStart[piece + 1] = pieceFaceStart[piece] + facesOfId[pieceIds[piece]];
  }
  for (int f = 0; f < source.numFaces; f++) {
    int id = source.getFaceMtlIndex(f);
    if (id >= kMaxMaterialIds) continue;
    plannedFaces[cursor[pieceOfId[id]]++] = f;
  }
  return kPlanned;
}

// Counts, per vertex, the pieces that use it, walking the planned faces piece by piece.
template <class FaceRecord>
DravickSplitPlan::Result DravickSplitPlan::CountVertexUse(const FaceRecord* records,
                                                          int vertexCount, VertexUse& use) {
  // One more element than the vertex count is allocated below, and that sum must not overflow.
  if (vertexCount >= INT_MAX) return kOutOfMemory;
  use.vertexCount = vertexCount;
  if (!use.entryStart.SetCount(vertexCount + 1) || !use.scratch.SetCount(vertexCount) ||
      !use.pieceVertexCount.SetCount(pieceCount) || !use.nextNumber.SetCount(pieceCount))
    return kOutOfMemory;
  // entryStart[v + 1] counts the pieces of vertex v for now.
  for (int piece = 0; piece < pieceCount; piece++) {
    for (int k = pieceFaceStart[piece]; k < pieceFaceStart[piece + 1]; k++) {
      const FaceRecord& record = records[plannedFaces[k]];
      for (int corner = 0; corner < 3; corner++) {
        int v = (int)CornerIndex(record, corner);
        // The stamp is piece + 1 so that zero can mean no piece yet. Since pieces are walked one
        // at a time, a match means this piece has already counted the vertex, through another
        // corner or face.
        if (use.scratch[v] == piece + 1) continue;
        use.scratch[v] = piece + 1;
        use.entryStart[v + 1]++;
        use.pieceVertexCount[piece]++;
      }
    }
  }
  // Running sums turn counts into starts: a vertex used by two pieces followed by one used by one
  // piece gives 0, 2, 3, and the last value is the total number of entries.
  for (int v = 0; v < vertexCount; v++) use.entryStart[v + 1] += use.entryStart[v];
  int entryCount = use.entryStart[vertexCount];
  if (!use.entryPiece.SetCount(entryCount) || !use.entryNumber.SetCount(entryCount))
    return kOutOfMemory;
  return kPlanned;
}

void DravickSplitPlan::FillPieces(const Mesh& source, Mesh* const* pieceMeshes) {
  FillVertexUse(source.faces, source.verts, vertices, pieceMeshes, PositionArrays);
  if (hasTextureFaces)
    FillVertexUse(source.tvFace, source.tVerts, textureVertices, pieceMeshes, TextureArrays);
}

// Three steps: the pieces' face records are copied with each corner naming the entry of its
// vertex and piece; the entries, walked in ascending vertex order, number each piece's vertices
// and copy their positions; the corners then take their entries' numbers.
template <class FaceRecord, class PieceArrays>
void DravickSplitPlan::FillVertexUse(const FaceRecord* records, const Point3* positions,
                                     VertexUse& use, Mesh* const* pieceMeshes,
                                     PieceArrays pieceArrays) {
  // Counting left piece stamps in scratch, so it is reset to each vertex's first entry before any
  // slot is claimed.
  for (int v = 0; v < use.vertexCount; v++) use.scratch[v] = use.entryStart[v];
  for (int piece = 0; piece < pieceCount; piece++) {
    int first = pieceFaceStart[piece];
    FaceRecord* pieceRecords =
        pieceMeshes[piece] ? pieceArrays(*pieceMeshes[piece]).records : nullptr;
    // Pieces without a mesh are walked too: their entries were counted, and the numbering step
    // reads the owner of every entry.
    for (int k = first; k < pieceFaceStart[piece + 1]; k++) {
      FaceRecord record = records[plannedFaces[k]];
      for (int corner = 0; corner < 3; corner++) {
        // A vertex's entries come in ascending piece order, so the piece's entry, if it has
        // one yet, is the vertex's last.
        int v = (int)CornerIndex(record, corner);
        int next = use.scratch[v];
        int entry = next - 1;
        // The first test keeps a vertex with no entry yet from looking at the previous vertex's
        // last entry, or at index -1. With a start of 4, piece 0 takes entry 4, reuses it for
        // later corners, and piece 2 then takes entry 5.
        if (next == use.entryStart[v] || use.entryPiece[entry] != piece) {
          entry = next;
          use.entryPiece[entry] = piece;
          use.scratch[v] = next + 1;
        }
        SetCornerIndex(record, corner, (DWORD)entry);
      }
      if (pieceRecords) pieceRecords[k - first] = record;
    }
  }

  for (int piece = 0; piece < pieceCount; piece++) use.nextNumber[piece] = 0;
  for (int v = 0; v < use.vertexCount; v++) {
    for (int entry = use.entryStart[v]; entry < use.entryStart[v + 1]; entry++) {
      int piece = use.entryPiece[entry];
      // Vertices are visited in ascending order, so each piece's numbers run from 0 without gaps
      // in source order. The number advances even when the piece has no mesh to fill.
      int number = use.nextNumber[piece]++;
      use.entryNumber[entry] = number;
      if (pieceMeshes[piece]) pieceArrays(*pieceMeshes[piece]).positions[number] = positions[v];
    }
  }

  // Until this loop the copied corners hold entry indices, not vertex indices, so it must run once
  // only, after every entry has its number.
  for (int piece = 0; piece < pieceCount; piece++) {
    if (!pieceMeshes[piece]) continue;
    FaceRecord* pieceRecords = pieceArrays(*pieceMeshes[piece]).records;
    int faceCount = pieceFaceStart[piece + 1] - pieceFaceStart[piece];
    for (int k = 0; k < faceCount; k++)
      for (int corner = 0; corner < 3; corner++)
        SetCornerIndex(pieceRecords[k], corner,
                       (DWORD)use.entryNumber[CornerIndex(pieceRecords[k], corner)]);
  }
}

bool SizePieceMesh(const DravickPieceSize& piece, Mesh& mesh) {
  if (!mesh.setNumVerts(piece.vertexCount, FALSE, TRUE)) return false;
  if (!mesh.setNumFaces(piece.faceCount, FALSE, TRUE)) return false;
  // A textured piece has at least one face and so at least one texture vertex; zero therefore
  // means there is no texture data to size.
  if (piece.textureVertexCount == 0) return true;
  if (!mesh.setNumTVerts(piece.textureVertexCount, FALSE)) return false;
  return mesh.setNumTVFaces(piece.faceCount, FALSE, 0) != FALSE;
}
