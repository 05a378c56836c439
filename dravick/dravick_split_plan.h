// The split of a mesh by material ID, worked out once for all IDs. It reads the SDK's plain mesh
// records and builds without <windows.h>; the host glue (dravick_split.cpp) hands it the mesh's
// own arrays and each piece mesh's arrays.
//
// A piece is made of the faces of one material ID in ascending source order (each record copied
// whole, its corners renumbered), of the vertices those faces use in ascending source order
// (each once), and likewise of the texture vertices and texture faces when the source has
// texture faces. The plan costs two passes over the source's faces plus the size of the pieces;
// with more than a few pieces, a piece spread thinly over the mesh costs a read of a thousandth
// of the mesh's vertices besides.
//
// Use: DravickSourceOf the mesh, Build the plan, give every piece arrays for its faces (and
// texture faces) and RouteFaces into them; then for each piece in turn PreparePiece, give it
// arrays for its vertices of the size it answers, and FillPiece.
#pragma once

#include <cstdint>
#include <memory>

#include "hostsdk/bitarray.h"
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

// Where one piece's arrays are, each of its PieceSize; the texture arrays only with texture data.
struct DravickPieceArrays {
  Face* faces;
  Point3* positions;
  TVFace* textureFaces;
  Point3* textureVertices;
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
  // too, before anything is planned. The plan reads `source`'s arrays until it goes, and answers
  // the calls below only after kOk.
  DravickPlanResult Build(const Source& source);

  int PieceCount() const { return pieceCount; }
  // piece: 0 .. PieceCount() - 1.
  int PieceMaterialId(int piece) const { return pieceIds[piece]; }
  int PieceFaceCount(int piece) const { return pieceFaceCount[piece]; }
  // Whether the pieces have texture vertices and texture faces.
  bool HasTextureFaces() const { return hasTextureFaces; }
  // Faces whose material ID lies beyond the ID set: they are in no piece.
  int FacesInNoPiece() const { return facesInNoPiece; }

  // Copies every face record into its piece's faces, in ascending source order, and its
  // texture face into the piece's texture faces when those do not repeat the faces' corners.
  // faces[i] and textureFaces[i] hold piece i's PieceFaceCount(i) records, or are null for a
  // piece that is not made (textureFaces null as a whole without texture faces). Sets the bits
  // of the last piece's faces in `lastPieceFaces` (null for none), which holds the source's
  // faces, all clear.
  void RouteFaces(Face* const* faces, TVFace* const* textureFaces, BitArray* lastPieceFaces);
  // Works out which vertices the piece holds from its routed records (`routed`'s faces and
  // texture faces) and gives its size. False when the memory for that cannot be had: the piece
  // cannot be made, and the next piece may be prepared.
  bool PreparePiece(int piece, const Piece& routed, DravickPieceSize& size);
  // Fills the vertex arrays of the piece prepared last, which is `piece`, and renumbers the
  // corners of its routed records: `arrays` holds them all, each of its size.
  void FillPiece(int piece, const Piece& arrays);

 private:
  // A listed piece's vertices of one kind (positions, or texture vertices) in ascending source
  // order.
  struct VertexList {
    std::unique_ptr<uint32_t[]> ordered;  // room for the longest piece's list
    int count = 0;
    uint32_t lowest = 0;
    uint32_t highest = 0;
  };

  DravickPlanResult GroupFacesByMaterial();
  DravickPlanResult NumberPieces(const int* facesOfId, const uint8_t* slotOfId);
  DravickPlanResult MakeRoom(int longestPiece);
  DravickPlanResult StartRows(int slot, bool withTextures);
  DravickPlanResult MarkTexturesFromNowOn(int slotCount);
  bool RoomForIndices(uint32_t count);
  template <class Record>
  void ListVertices(const Record* records, int recordCount, VertexList& list);
  void NumberFromRow(const uint32_t* row, int rowWords, const Point3* from, Point3* to,
                     const Point3* followingFrom, Point3* followingTo);
  void NumberInBlocks(const uint32_t* row, int rowWords, const Point3* from, Point3* to,
                      const Point3* followingFrom, Point3* followingTo);
  void RenumberInBlocks(Face* faces, int faceCount, TVFace* followingFaces) const;
  void NumberFromList(const VertexList& list, const Point3* from, Point3* to,
                      const Point3* followingFrom, Point3* followingTo);
  template <class Record>
  void Renumber(Record* records, int recordCount, uint32_t lowest, TVFace* followingFaces) const;

  Source source = {};
  int pieceCount = 0;
  int facesInNoPiece = 0;
  bool hasTextureFaces = false;
  // Every texture face names the same corners as its face, as when each vertex has one texture
  // vertex of its index: the texture vertices are the vertices' own, not worked out twice.
  bool texturesFollowFaces = false;
  std::unique_ptr<int[]> pieceIds;        // the material ID of each piece
  std::unique_ptr<int[]> pieceFaceCount;  // and its number of faces

  std::unique_ptr<int[]> pieceOfId;    // for the IDs of pieces
  std::unique_ptr<int[]> routeCursor;  // each piece's faces routed so far

  // With a few pieces, the first walk over the faces marks the vertices each piece uses in a
  // row of one bit per source vertex: read in order, a row lists the piece's vertices ascending.
  // A slot is a piece in the order its ID first comes.
  static const int kFewPieces = 8;
  static const uint8_t kNoSlot = 0xff;
  bool fewPieces = false;
  int slotOfPiece[kFewPieces] = {};
  int vertexRowWords = 0;
  int textureRowWords = 0;
  std::unique_ptr<uint32_t[]> vertexRows[kFewPieces];  // one row per slot
  // While the faces are walked, the slots' vertices are marked a byte each, bit `slot` for each
  // slot that holds the vertex, and gathered into the rows after the walk: setting a bit of a
  // row waits on the word's last change, and a face's corners mostly share words with the
  // corners just marked.
  std::unique_ptr<uint8_t[]> slotMarks;
  // After the walk, a vertex's index in the piece being filled is the index its block of 256
  // vertices starts at plus its place in the block, a byte in the marks, which the rows no longer
  // need: a table of whole indices would be four times their size, and new memory to be had page
  // by page.
  static const int kBlockShift = 8;  // 256 vertices
  std::unique_ptr<uint32_t[]> blockStart;
  std::unique_ptr<uint32_t[]> textureRows[kFewPieces];  // only when the texture faces do not follow
  // Some texture face names other corners than its face: from the first one on, the rows of
  // texture vertices are marked too.
  bool texturesDiverge = false;

  // With more pieces, PreparePiece marks the piece's vertices in a row shared by all pieces,
  // with a summary bit for each of its words that holds a mark.
  std::unique_ptr<uint32_t[]> marks;
  std::unique_ptr<uint32_t[]> summary;

  VertexList vertices;
  VertexList textureVertices;  // only with texture faces that do not follow the faces

  // Each vertex's index in the piece being filled, by its source index minus the list's lowest;
  // the texture vertices' in turn, once the faces are filled. With a few pieces, the texture
  // vertices' only, when they are marked apart.
  std::unique_ptr<uint32_t[]> indexInPiece;
  uint32_t indexRoom = 0;
};
