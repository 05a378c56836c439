// The split of a mesh by material ID, worked out once for all IDs. It works on plain arrays and
// builds without the host's headers; the host glue (dravick_split.cpp) hands it the
// mesh's own face records and the piece meshes' arrays.
//
// A piece is made of the faces of one material ID in ascending source order (each record copied
// whole, its corners renumbered), of the vertices those faces use in ascending source order
// (each once), and likewise of the texture vertices and texture faces when the source has
// texture faces. Working this out ID by ID would walk every face and vertex once per ID; the
// plan groups the faces by ID once, collects each piece's vertices in one walk over its faces,
// and orders each piece's own vertex list, so that it costs a fixed number of passes plus the
// size of the pieces, whatever the number of IDs.
//
// Use: Build the plan, give every piece arrays of PieceSize(i) (or none, for a piece that is not
// made), then FillPieces.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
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
  // The vertices of one kind (positions, or texture vertices) that each piece uses: every
  // piece's list in the order the piece's faces first use them, one list after the other.
  struct VertexLists {
    std::unique_ptr<uint32_t[]> vertices;
    int capacity = 0;
    int count = 0;
    std::unique_ptr<int[]> pieceStart;  // pieceCount + 1 entries into `vertices`
    int longestList = 0;
  };

  // A zeroed array of `count` ints, or null.
  static std::unique_ptr<int[]> Ints(int count) {
    return std::unique_ptr<int[]>(new (std::nothrow) int[count > 0 ? count : 1]());
  }
  // An array for what is written before it is read: no time goes on zeros.
  template <class Element>
  static std::unique_ptr<Element[]> Unset(int count) {
    return std::unique_ptr<Element[]>(new (std::nothrow) Element[count > 0 ? count : 1]);
  }
  static uint32_t Corner(const FaceRecord& face, int corner) { return face.v[corner]; }
  static uint32_t Corner(const TextureFace& face, int corner) { return face.t[corner]; }
  static void SetCorner(FaceRecord& face, int corner, uint32_t index) { face.v[corner] = index; }
  static void SetCorner(TextureFace& face, int corner, uint32_t index) { face.t[corner] = index; }
  static bool CountsAndArraysAgree(const Source& source);
  int LargerVertexCount() const {
    return vertexCount > textureVertexCount ? vertexCount : textureVertexCount;
  }
  static bool Grow(VertexLists& lists);
  static void SortVertices(uint32_t* list, uint32_t* spare, int count, int vertexCount);
  void OrderVertices(uint32_t* list, int count);

  DravickPlanResult GroupFacesByMaterial(const Source& source);
  template <class Record>
  DravickPlanResult CollectVertices(const Record* records, int vertexCount, VertexLists& lists);
  // Sorts the piece's list, copies its vertices and remaps the corners of its records.
  template <class Record>
  void FillPiece(int piece, const Record* records, const Position* positions, VertexLists& lists,
                 Record* pieceRecords, Position* piecePositions);

  int pieceCount = 0;
  int facesInNoPiece = 0;
  bool hasTextureFaces = false;
  int vertexCount = 0;
  int textureVertexCount = 0;
  std::unique_ptr<int[]> pieceIds;        // the material ID of each piece
  std::unique_ptr<int[]> pieceFaceStart;  // pieceCount + 1 entries into plannedFaces
  std::unique_ptr<int[]> plannedFaces;    // every piece's source faces, by piece, ascending
  VertexLists vertices;
  VertexLists textureVertices;  // only with texture faces
  // One entry per source vertex of the larger kind, shared by both kinds: while collecting, the
  // last piece (+ 1) that listed the vertex; while filling, the vertex's index in the piece being
  // filled.
  std::unique_ptr<uint32_t[]> perVertex;
  std::unique_ptr<uint32_t[]> spareList;  // room to sort the longest list
  // One bit per source vertex of the larger kind, all clear between pieces: OrderVertices marks
  // a piece's vertices in it.
  std::unique_ptr<uint32_t[]> vertexMarks;
};

template <class F, class T, class P>
bool DravickSplitPlan<F, T, P>::CountsAndArraysAgree(const Source& source) {
  if (source.faceCount < 0 || source.vertexCount < 0 || source.textureVertexCount < 0) return false;
  if ((source.faceCount > 0 && !source.faces) || (source.vertexCount > 0 && !source.positions))
    return false;
  return !source.textureFaces || source.textureVertexCount == 0 || source.textureVertices;
}

template <class F, class T, class P>
DravickPlanResult DravickSplitPlan<F, T, P>::Build(const Source& source) {
  pieceCount = 0;
  facesInNoPiece = 0;
  hasTextureFaces = source.faceCount > 0 && source.textureFaces;
  if (!CountsAndArraysAgree(source)) return DravickPlanResult::kInconsistentMesh;
  vertexCount = source.vertexCount;
  textureVertexCount = hasTextureFaces ? source.textureVertexCount : 0;
  DravickPlanResult result = GroupFacesByMaterial(source);
  if (result != DravickPlanResult::kOk) return result;
  perVertex = Unset<uint32_t>(LargerVertexCount());
  if (!perVertex) return DravickPlanResult::kOutOfMemory;
  result = CollectVertices(source.faces, vertexCount, vertices);
  if (result == DravickPlanResult::kOk && hasTextureFaces)
    result = CollectVertices(source.textureFaces, textureVertexCount, textureVertices);
  if (result != DravickPlanResult::kOk) return result;
  int longest = vertices.longestList > textureVertices.longestList ? vertices.longestList
                                                                   : textureVertices.longestList;
  spareList = Unset<uint32_t>(longest);
  vertexMarks.reset(new (std::nothrow) uint32_t[LargerVertexCount() / 32 + 1]());
  if (!spareList || !vertexMarks) return DravickPlanResult::kOutOfMemory;
  return DravickPlanResult::kOk;
}

template <class F, class T, class P>
DravickPieceSize DravickSplitPlan<F, T, P>::PieceSize(int piece) const {
  DravickPieceSize size;
  size.materialId = pieceIds[piece];
  size.faceCount = pieceFaceStart[piece + 1] - pieceFaceStart[piece];
  size.vertexCount = vertices.pieceStart[piece + 1] - vertices.pieceStart[piece];
  size.textureVertexCount =
      hasTextureFaces ? textureVertices.pieceStart[piece + 1] - textureVertices.pieceStart[piece]
                      : 0;
  return size;
}

// A counting sort of the faces by material ID: stable, so every piece's faces stay ascending.
// Its first walk checks every face's corners, those of faces beyond the ID set too, before
// anything is planned.
template <class F, class T, class P>
DravickPlanResult DravickSplitPlan<F, T, P>::GroupFacesByMaterial(const Source& source) {
  std::unique_ptr<int[]> facesOfId = Ints(kMaxMaterialIds);
  if (!facesOfId) return DravickPlanResult::kOutOfMemory;
  const uint32_t vertexLimit = (uint32_t)vertexCount;
  const uint32_t textureLimit = (uint32_t)textureVertexCount;
  int plannedCount = 0;
  for (int f = 0; f < source.faceCount; f++) {
    const F& face = source.faces[f];
    if (Corner(face, 0) >= vertexLimit || Corner(face, 1) >= vertexLimit ||
        Corner(face, 2) >= vertexLimit)
      return DravickPlanResult::kInconsistentMesh;
    if (hasTextureFaces) {
      const T& textureFace = source.textureFaces[f];
      if (Corner(textureFace, 0) >= textureLimit || Corner(textureFace, 1) >= textureLimit ||
          Corner(textureFace, 2) >= textureLimit)
        return DravickPlanResult::kInconsistentMesh;
    }
    int id = face.getMatID();
    if (id >= kMaxMaterialIds) continue;  // beyond the ID set: in no piece
    facesOfId[id]++;
    plannedCount++;
  }
  facesInNoPiece = source.faceCount - plannedCount;
  // Every planned face gives three list entries at most, which must stay countable.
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
  plannedFaces = Unset<int>(plannedCount);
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

// Doubles the lists' room, keeping their `count` entries; false when memory is short.
template <class F, class T, class P>
bool DravickSplitPlan<F, T, P>::Grow(VertexLists& lists) {
  // The entries are at most three per planned face, which the plan has checked to fit.
  int grown = lists.capacity < INT_MAX / 2 ? lists.capacity * 2 : INT_MAX;
  if (grown <= lists.count) return false;
  std::unique_ptr<uint32_t[]> larger = Unset<uint32_t>(grown);
  if (!larger) return false;
  memcpy(larger.get(), lists.vertices.get(), (size_t)lists.count * sizeof(uint32_t));
  lists.vertices = std::move(larger);
  lists.capacity = grown;
  return true;
}

// Walks each piece's faces once, listing every vertex the piece uses the first time it does.
template <class F, class T, class P>
template <class Record>
DravickPlanResult DravickSplitPlan<F, T, P>::CollectVertices(const Record* records, int count,
                                                             VertexLists& lists) {
  uint32_t* listedBy = perVertex.get();  // the last piece (+ 1) that listed each vertex
  std::fill_n(listedBy, count, 0u);
  lists.pieceStart = Ints(pieceCount + 1);
  // Most meshes give each vertex to one piece, and a few to two or more: room for that, grown
  // when the pieces share more.
  long long firstRoom = (long long)count + count / 4 + 16;
  lists.capacity = firstRoom < INT_MAX ? (int)firstRoom : INT_MAX;
  lists.vertices = Unset<uint32_t>(lists.capacity);
  if (!lists.pieceStart || !lists.vertices) return DravickPlanResult::kOutOfMemory;
  // The list's end and room are kept in locals through the walk: as members they would be read
  // and written back around every entry, the compiler being unable to tell them from the
  // entries.
  uint32_t* listed = lists.vertices.get();
  int listedCount = 0;
  int room = lists.capacity;
  for (int piece = 0; piece < pieceCount; piece++) {
    const uint32_t listedByThisPiece = (uint32_t)piece + 1;
    for (int k = pieceFaceStart[piece]; k < pieceFaceStart[piece + 1]; k++) {
      const Record& record = records[plannedFaces[k]];
      for (int corner = 0; corner < 3; corner++) {
        uint32_t v = Corner(record, corner);
        if (listedBy[v] == listedByThisPiece) continue;
        listedBy[v] = listedByThisPiece;
        if (listedCount == room) {
          lists.count = listedCount;
          if (!Grow(lists)) return DravickPlanResult::kOutOfMemory;
          listed = lists.vertices.get();
          room = lists.capacity;
        }
        listed[listedCount++] = v;
      }
    }
    lists.pieceStart[piece + 1] = listedCount;
    int length = listedCount - lists.pieceStart[piece];
    if (length > lists.longestList) lists.longestList = length;
  }
  lists.count = listedCount;
  return DravickPlanResult::kOk;
}

// Ascending order. A short list is sorted in place; a long one by its digits, 11 bits at a time,
// in as many passes as the vertex count needs, so that a piece of n vertices costs a few passes
// over n whatever their order.
template <class F, class T, class P>
void DravickSplitPlan<F, T, P>::SortVertices(uint32_t* list, uint32_t* spare, int count,
                                             int vertexCount) {
  const int kShortList = 256;
  if (count < kShortList) {
    std::sort(list, list + count);
    return;
  }
  const int kDigitBits = 11;
  const uint32_t kDigitMask = (1u << kDigitBits) - 1;
  uint32_t* from = list;
  uint32_t* to = spare;
  for (int shift = 0; shift < 32 && ((uint32_t)(vertexCount - 1) >> shift) != 0;
       shift += kDigitBits) {
    int start[(1 << kDigitBits) + 1] = {};
    for (int i = 0; i < count; i++) start[((from[i] >> shift) & kDigitMask) + 1]++;
    for (uint32_t digit = 0; digit < kDigitMask + 1; digit++) start[digit + 1] += start[digit];
    for (int i = 0; i < count; i++) to[start[(from[i] >> shift) & kDigitMask]++] = from[i];
    std::swap(from, to);
  }
  if (from != list) memcpy(list, from, (size_t)count * sizeof(uint32_t));
}

// Ascending order. Most pieces' vertices lie in a range not much wider than their number (a
// material covers one region of a model, and its vertices are numbered near each other): those
// are marked one bit each over the range and read back in order, a pass over the list and one
// over the range's bits. A piece spread thinly over the mesh is sorted instead.
template <class F, class T, class P>
void DravickSplitPlan<F, T, P>::OrderVertices(uint32_t* list, int count) {
  if (count == 0) return;
  uint32_t lowest = list[0];
  uint32_t highest = list[0];
  for (int i = 1; i < count; i++) {
    if (list[i] < lowest) lowest = list[i];
    if (list[i] > highest) highest = list[i];
  }
  // Reading a range's bits costs about a word per 32 vertices: at up to 64 vertices of range per
  // listed vertex, that is two words per vertex, still less than sorting.
  const uint64_t kRangePerVertex = 64;
  uint64_t range = (uint64_t)(highest - lowest) + 1;
  if (range > (uint64_t)count * kRangePerVertex) {
    SortVertices(list, spareList.get(), count, LargerVertexCount());
    return;
  }
  // 32-bit words: the plug-in is a 32-bit program, where a 64-bit word takes two of everything.
  uint32_t* marks = vertexMarks.get();
  for (int i = 0; i < count; i++) {
    uint32_t offset = list[i] - lowest;
    marks[offset / 32] |= 1u << (offset % 32);
  }
  const int wordCount = (int)((range + 31) / 32);
  int next = 0;
  for (int word = 0; word < wordCount; word++) {
    uint32_t bits = marks[word];
    marks[word] = 0;  // clear again for the next piece
    while (bits != 0) {
      list[next++] = lowest + (uint32_t)word * 32 + (uint32_t)__builtin_ctz(bits);
      bits &= bits - 1;  // the lowest mark is read
    }
  }
}

template <class F, class T, class P>
void DravickSplitPlan<F, T, P>::FillPieces(const Source& source, const Piece* pieces) {
  for (int piece = 0; piece < pieceCount; piece++) {
    const Piece& arrays = pieces[piece];
    if (!arrays.faces) continue;  // a piece that is not made
    FillPiece(piece, source.faces, source.positions, vertices, arrays.faces, arrays.positions);
    if (hasTextureFaces)
      FillPiece(piece, source.textureFaces, source.textureVertices, textureVertices,
                arrays.textureFaces, arrays.textureVertices);
  }
}

// The piece's vertices in ascending source order are its own, numbered from 0; its records are
// the source's, their corners renumbered.
template <class F, class T, class P>
template <class Record>
void DravickSplitPlan<F, T, P>::FillPiece(int piece, const Record* records, const P* positions,
                                          VertexLists& lists, Record* pieceRecords,
                                          P* piecePositions) {
  uint32_t* list = lists.vertices.get() + lists.pieceStart[piece];
  int count = lists.pieceStart[piece + 1] - lists.pieceStart[piece];
  OrderVertices(list, count);
  uint32_t* indexInPiece = perVertex.get();
  for (int i = 0; i < count; i++) {
    indexInPiece[list[i]] = (uint32_t)i;
    piecePositions[i] = positions[list[i]];
  }
  const int first = pieceFaceStart[piece];
  const int faceCount = pieceFaceStart[piece + 1] - first;
  for (int k = 0; k < faceCount; k++) {
    // Copied whole into place and renumbered there: renumbering a copy on the stack and then
    // storing it whole made the processor wait for the narrow corner stores on every record.
    Record& record = pieceRecords[k];
    record = records[plannedFaces[first + k]];
    for (int corner = 0; corner < 3; corner++)
      SetCorner(record, corner, indexInPiece[Corner(record, corner)]);
  }
}
