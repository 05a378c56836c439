// The split of a mesh by material ID, worked out once for all IDs.
//
// A piece is made of the faces of one material ID in ascending source order (each record copied
// whole, its corners renumbered), of the vertices those faces use in ascending source order
// (each once), and likewise of the texture vertices and texture faces when the source has
// texture faces. Working this out ID by ID would walk every face and vertex once per ID; the
// plan costs a fixed number of passes over the faces and vertices plus the size of the pieces,
// whatever the number of IDs.
//
// Use: Build the plan, size one mesh per piece with SizePieceMesh, then FillPieces.
#pragma once

#include "hostsdk/mesh.h"
#include "hostsdk/table.h"

struct DravickPieceSize {
  int materialId;  // 0 .. kMaxMaterialIds - 1, as the mesh stores it
  int faceCount;   // at least 1
  int vertexCount;
  int textureVertexCount;  // 0 when the source has no texture faces
};

class DravickSplitPlan {
 public:
  enum Result {
    kPlanned,
    // A face names a vertex or texture vertex past the mesh's counts, or the mesh has texture
    // faces but fewer than faces: nothing is planned.
    kInconsistentMesh,
    kOutOfMemory,
  };

  DravickSplitPlan() {}
  DravickSplitPlan(const DravickSplitPlan&) = delete;
  DravickSplitPlan& operator=(const DravickSplitPlan&) = delete;

  // Plans one piece for every material ID below kMaxMaterialIds that a face of `source` carries,
  // in ascending ID order; faces with higher IDs go into no piece. Every face is checked, those
  // too, before anything is planned. Everything FillPieces needs is allocated here.
  Result Build(const Mesh& source);

  int PieceCount() const { return pieceCount; }
  // Faces whose material ID lies beyond the ID set: they are in no piece.
  int FacesInNoPiece() const { return facesInNoPiece; }
  bool HasTextureFaces() const { return hasTextureFaces; }
  DravickPieceSize PieceSize(int piece);
  // The source faces of a piece, ascending (PieceSize().faceCount of them).
  const int* PieceFaces(int piece) { return plannedFaces.Addr(pieceFaceStart[piece]); }

  // Fills the pieces' meshes: pieceMeshes[i] is piece i's mesh, sized with SizePieceMesh, or
  // null for a piece that is not made. `source` is the mesh the plan was built from, unchanged.
  void FillPieces(const Mesh& source, Mesh* const* pieceMeshes);

 private:
  // How the pieces' faces use one kind of vertex (positions, or texture vertices). Each
  // vertex has one entry for every piece that uses it, the entries of a vertex in ascending
  // piece order, the vertices' entries in ascending vertex order.
  struct VertexUse {
    int vertexCount = 0;
    Tab<int> entryStart;   // vertexCount + 1: vertex v's entries are entryStart[v] .. [v + 1] - 1
    Tab<int> scratch;      // vertexCount: while counting, the last piece (+ 1) that used the
                           // vertex; while filling, the vertex's next free entry
    Tab<int> entryPiece;   // per entry: the piece
    Tab<int> entryNumber;  // per entry: the vertex's index in that piece
    Tab<int> pieceVertexCount;
    Tab<int> nextNumber;  // per piece, while numbering
  };

  Result GroupFacesByMaterial(const Mesh& source);
  template <class FaceRecord>
  Result CountVertexUse(const FaceRecord* records, int vertexCount, VertexUse& use);
  template <class FaceRecord, class PieceArrays>
  void FillVertexUse(const FaceRecord* records, const Point3* positions, VertexUse& use,
                     Mesh* const* pieceMeshes, PieceArrays pieceArrays);

  int pieceCount = 0;
  int facesInNoPiece = 0;
  bool hasTextureFaces = false;
  Tab<int> pieceIds;        // the material ID of each piece
  Tab<int> pieceFaceStart;  // pieceCount + 1 entries into plannedFaces
  Tab<int> plannedFaces;    // the source faces of every piece, grouped by piece, ascending
  VertexUse vertices;
  VertexUse textureVertices;  // only with texture faces
};

// Sizes a new, empty mesh for the piece: setNumVerts, setNumFaces and, with texture vertices,
// setNumTVerts and setNumTVFaces. False when one of the arrays cannot be had.
bool SizePieceMesh(const DravickPieceSize& piece, Mesh& mesh);
