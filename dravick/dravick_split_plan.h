// The split of a mesh by material ID, worked out once for all IDs. It reads the SDK's plain mesh
// records and builds without <windows.h>; the host glue (dravick_split.cpp) hands it the mesh's
// own arrays and the piece meshes' arrays.
//
// A piece is made of the faces of one material ID in ascending source order (each record copied
// whole, its corners renumbered), of the vertices those faces use in ascending source order
// (each once), and likewise of the texture vertices and texture faces when the source has
// texture faces. The plan costs a fixed number of passes over the source plus the size of the
// pieces, whatever the number of IDs.
//
// Use: DravickSourceOf the mesh, Build the plan, give every piece arrays of PieceSize(i) (or
// none, for a piece that is not made), then FillPieces.
#pragma once

#include <cstdint>
#include <memory>

#include "hostsdk/mesh.h"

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

// The source mesh as the plan reads it: faceCount faces (null only when 0), vertexCount
// positions (null only when 0). Texture data, or 0 and null: the source has texture faces when
// textureFaces is not null; then it holds faceCount of them over textureVertexCount texture
// vertices (null only when 0).
struct DravickSourceArrays {
  int faceCount;
  const Face* faces;
  int vertexCount;
  const Point3* positions;
  int textureVertexCount;
  const Point3* textureVertices;
  const TVFace* textureFaces;
};

// The arrays of `mesh` as the plan reads them, its texture data only when it has faces and
// texture faces. False, with `source` untouched, when its texture faces are fewer than its faces.
bool DravickSourceOf(const Mesh& mesh, DravickSourceArrays& source);

// Where one piece's arrays are, each of its PieceSize; faces null for a piece that is not made.
struct DravickPieceArrays {
  Face* faces;
  Point3* positions;
  TVFace* textureFaces;     // with texture data
  Point3* textureVertices;  // with texture data
};

class DravickSplitPlan {
 public:
  typedef DravickSourceArrays Source;
  typedef DravickPieceArrays Piece;

  DravickSplitPlan() {}
  DravickSplitPlan(const DravickSplitPlan&) = delete;
  DravickSplitPlan& operator=(const DravickSplitPlan&) = delete;

  // Plans one piece for every material ID below kMaxMaterialIds that a face of `source` carries,
  // in ascending ID order; faces with higher IDs go into no piece. Every face is checked, those
  // too, before anything is planned. Everything FillPieces needs is allocated here. The plan
  // answers the calls below only after kOk.
  DravickPlanResult Build(const Source& source);

  int PieceCount() const { return pieceCount; }
  // Faces whose material ID lies beyond the ID set: they are in no piece.
  int FacesInNoPiece() const { return facesInNoPiece; }
  // piece: 0 .. PieceCount() - 1, as for PieceFaces.
  DravickPieceSize PieceSize(int piece) const;
  // The source faces of a piece, ascending (PieceSize().faceCount of them).
  const int* PieceFaces(int piece) const { return plannedFaces.get() + pieceFaceStart[piece]; }

  // Fills the pieces: pieces[i] is piece i's arrays, PieceCount() of them (null only when there
  // are none). `source` is what the plan was built from, unchanged.
  void FillPieces(const Source& source, const Piece* pieces);

 private:
  // The vertices of one kind (positions, or texture vertices) that each piece uses: every
  // piece's list in the order the piece's faces first use them, one list after the other.
  struct VertexLists {
    std::unique_ptr<uint32_t[]> vertices;
    int capacity = 0;
    int count = 0;
    std::unique_ptr<int[]> pieceStart;    // pieceCount + 1 entries into `vertices`
    std::unique_ptr<uint32_t[]> lowest;   // each piece's lowest listed vertex
    std::unique_ptr<uint32_t[]> highest;  // and its highest
    int longestList = 0;
  };

  int LargerVertexCount() const {
    return vertexCount > textureVertexCount ? vertexCount : textureVertexCount;
  }
  static bool Grow(VertexLists& lists);
  // From the piece's marks, or its list.
  void PlaceVertices(const VertexLists& lists, int piece, const Point3* positions,
                     Point3* piecePositions, const Point3* textures, Point3* pieceTextures);
  DravickPlanResult GroupFacesByMaterial(const Source& source);
  // Record: Face or TVFace, over positions or texture vertices.
  template <class Record>
  DravickPlanResult CollectVertices(const Record* records, int vertexCount, VertexLists& lists);
  // The texture data of a piece whose texture faces repeat its faces' corners, filled with its
  // vertices and faces: its texture vertices are those of its vertices' indices, and each texture
  // face is its face's renumbered corners. All null when the texture faces are filled apart.
  struct FollowingTextures {
    const Point3* vertices;
    Point3* pieceVertices;
    TVFace* pieceFaces;
  };
  template <class Record>
  void FillPiece(int piece, const Record* records, const Point3* positions, VertexLists& lists,
                 Record* pieceRecords, Point3* piecePositions, const FollowingTextures& following);

  int pieceCount = 0;
  int facesInNoPiece = 0;
  bool hasTextureFaces = false;
  // Every texture face names the same corners as its face, as when each vertex has one texture
  // vertex of its index: the texture vertices' lists are the vertices' own, not collected twice.
  bool texturesFollowFaces = false;
  int vertexCount = 0;
  int textureVertexCount = 0;
  // With a few pieces, and texture faces only when they follow the faces, each piece has a row
  // of one bit per source vertex, set for the vertices its faces use while the faces are
  // grouped: read in order, a row lists the piece's vertices ascending, and nothing is collected
  // or sorted. A row is a pass over a thirty-second of the vertex count, a few per split.
  static const int kFewPieces = 8;
  bool marksPerPiece = false;
  int markWords = 0;                       // words in a row
  std::unique_ptr<uint32_t[]> pieceMarks;  // pieceCount rows
  std::unique_ptr<int[]> pieceIds;         // the material ID of each piece
  std::unique_ptr<int[]> pieceFaceStart;   // pieceCount + 1 entries into plannedFaces
  std::unique_ptr<int[]> plannedFaces;     // every piece's source faces, by piece, ascending
  VertexLists vertices;
  VertexLists textureVertices;  // only with texture faces that do not follow the faces
  // One entry per source vertex of the larger kind, shared by both kinds: while collecting, the
  // last piece (+ 1) that listed the vertex; while filling, the vertex's index in the piece being
  // filled.
  std::unique_ptr<uint32_t[]> perVertex;
  std::unique_ptr<uint32_t[]> spareList;  // room to sort the longest list
  // One bit per source vertex of the larger kind, all clear between pieces: PlaceVertices marks
  // a piece's vertices in it.
  std::unique_ptr<uint32_t[]> vertexMarks;
};
