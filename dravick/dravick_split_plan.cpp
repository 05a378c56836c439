// The split plan's body. Working the split out ID by ID would walk every face and vertex once
// per ID; the plan groups the faces by ID once, collects each piece's vertices in one walk over
// its faces, and orders each piece's own vertex list. With a few pieces the grouping marks each
// piece's vertices instead, in order already. Texture faces that repeat their faces' corners
// share the vertices' lists.
#include "dravick_split_plan.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "material_ids.h"

namespace {
// A zeroed array of `count` ints, or null.
std::unique_ptr<int[]> Ints(int count) {
  return std::unique_ptr<int[]>(new (std::nothrow) int[count > 0 ? count : 1]());
}

// An array for what is written before it is read: no time goes on zeros.
template <class Element>
std::unique_ptr<Element[]> Unset(int count) {
  return std::unique_ptr<Element[]>(new (std::nothrow) Element[count > 0 ? count : 1]);
}

uint32_t Corner(const Face& face, int corner) { return face.v[corner]; }
uint32_t Corner(const TVFace& face, int corner) { return face.t[corner]; }
void SetCorner(Face& face, int corner, uint32_t index) { face.v[corner] = index; }
void SetCorner(TVFace& face, int corner, uint32_t index) { face.t[corner] = index; }

// The counts are not negative and every array they need is there.
bool CountsAndArraysAgree(const DravickSourceArrays& source) {
  if (source.faceCount < 0 || source.vertexCount < 0 || source.textureVertexCount < 0) return false;
  if ((source.faceCount > 0 && !source.faces) || (source.vertexCount > 0 && !source.positions))
    return false;
  return !source.textureFaces || source.textureVertexCount == 0 || source.textureVertices;
}

// Ascending order. A short list is sorted in place; a long one by its digits, 11 bits at a time,
// in as many passes as the vertex count needs, so that a piece of n vertices costs a few passes
// over n whatever their order.
void SortVertices(uint32_t* list, uint32_t* spare, int count, int vertexCount) {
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
}  // namespace

bool DravickSourceOf(const Mesh& mesh, DravickSourceArrays& source) {
  bool textured = mesh.numFaces > 0 && mesh.getNumTVFaces() > 0;
  if (textured && mesh.getNumTVFaces() < mesh.numFaces) return false;
  source = {mesh.numFaces,
            mesh.faces,
            mesh.numVerts,
            mesh.verts,
            textured ? mesh.numTVerts : 0,
            textured ? mesh.tVerts : nullptr,
            textured ? mesh.tvFace : nullptr};
  return true;
}

// A counting sort of the faces by material ID: stable, so every piece's faces stay ascending.
// Its first walk checks every face's corners, those of faces beyond the ID set too, before
// anything is planned.
DravickPlanResult DravickSplitPlan::GroupFacesByMaterial(const Source& source) {
  std::unique_ptr<int[]> facesOfId = Ints(kMaxMaterialIds);
  if (!facesOfId) return DravickPlanResult::kOutOfMemory;
  const uint32_t vertexLimit = (uint32_t)vertexCount;
  const uint32_t textureLimit = (uint32_t)textureVertexCount;
  int plannedCount = 0;
  uint32_t cornersDiffer = 0;  // any bit set: some texture face's corners are not its face's
  for (int f = 0; f < source.faceCount; f++) {
    const Face& face = source.faces[f];
    if (Corner(face, 0) >= vertexLimit || Corner(face, 1) >= vertexLimit ||
        Corner(face, 2) >= vertexLimit)
      return DravickPlanResult::kInconsistentMesh;
    if (hasTextureFaces) {
      const TVFace& textureFace = source.textureFaces[f];
      if (Corner(textureFace, 0) >= textureLimit || Corner(textureFace, 1) >= textureLimit ||
          Corner(textureFace, 2) >= textureLimit)
        return DravickPlanResult::kInconsistentMesh;
      cornersDiffer |= (Corner(textureFace, 0) ^ Corner(face, 0)) |
                       (Corner(textureFace, 1) ^ Corner(face, 1)) |
                       (Corner(textureFace, 2) ^ Corner(face, 2));
    }
    int id = face.getMatID();
    if (id >= kMaxMaterialIds) continue;  // beyond the ID set: in no piece
    facesOfId[id]++;
    plannedCount++;
  }
  facesInNoPiece = source.faceCount - plannedCount;
  texturesFollowFaces = hasTextureFaces && cornersDiffer == 0;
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
  marksPerPiece = pieceCount <= kFewPieces && (!hasTextureFaces || texturesFollowFaces);
  if (!marksPerPiece) {
    for (int f = 0; f < source.faceCount; f++) {
      int id = source.faces[f].getMatID();
      if (id >= kMaxMaterialIds) continue;
      plannedFaces[cursor[pieceOfId[id]]++] = f;
    }
    return DravickPlanResult::kOk;
  }
  markWords = vertexCount / 32 + 1;
  pieceMarks.reset(new (std::nothrow) uint32_t[(size_t)pieceCount * markWords]());
  if (!pieceMarks) return DravickPlanResult::kOutOfMemory;
  for (int f = 0; f < source.faceCount; f++) {
    const Face& face = source.faces[f];
    int id = face.getMatID();
    if (id >= kMaxMaterialIds) continue;
    int piece = pieceOfId[id];
    plannedFaces[cursor[piece]++] = f;
    uint32_t* marks = pieceMarks.get() + (size_t)piece * markWords;
    for (int corner = 0; corner < 3; corner++) {
      uint32_t v = Corner(face, corner);
      marks[v / 32] |= 1u << (v % 32);
    }
  }
  // The pieces' vertex counts, as PieceSize reads them from the lists.
  vertices.pieceStart = Ints(pieceCount + 1);
  if (!vertices.pieceStart) return DravickPlanResult::kOutOfMemory;
  for (int piece = 0; piece < pieceCount; piece++) {
    const uint32_t* marks = pieceMarks.get() + (size_t)piece * markWords;
    int count = 0;
    for (int word = 0; word < markWords; word++) count += __builtin_popcount(marks[word]);
    vertices.pieceStart[piece + 1] = vertices.pieceStart[piece] + count;
  }
  return DravickPlanResult::kOk;
}

// Doubles the lists' room, keeping their `count` entries; false when memory is short.
bool DravickSplitPlan::Grow(VertexLists& lists) {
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
template <class Record>
DravickPlanResult DravickSplitPlan::CollectVertices(const Record* records, int count,
                                                    VertexLists& lists) {
  uint32_t* listedBy = perVertex.get();  // the last piece (+ 1) that listed each vertex
  std::fill_n(listedBy, count, 0u);
  lists.pieceStart = Ints(pieceCount + 1);
  lists.lowest = Unset<uint32_t>(pieceCount);
  lists.highest = Unset<uint32_t>(pieceCount);
  // Most meshes give each vertex to one piece, and a few to two or more: room for that, grown
  // when the pieces share more.
  long long firstRoom = (long long)count + count / 4 + 16;
  lists.capacity = firstRoom < INT_MAX ? (int)firstRoom : INT_MAX;
  lists.vertices = Unset<uint32_t>(lists.capacity);
  if (!lists.pieceStart || !lists.lowest || !lists.highest || !lists.vertices)
    return DravickPlanResult::kOutOfMemory;
  // The list's end and room are kept in locals through the walk: as members they would be read
  // and written back around every entry, the compiler being unable to tell them from the
  // entries.
  uint32_t* listed = lists.vertices.get();
  int listedCount = 0;
  int room = lists.capacity;
  for (int piece = 0; piece < pieceCount; piece++) {
    const uint32_t listedByThisPiece = (uint32_t)piece + 1;
    uint32_t lowest = UINT32_MAX;
    uint32_t highest = 0;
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
        if (v < lowest) lowest = v;
        if (v > highest) highest = v;
      }
    }
    lists.lowest[piece] = lowest;
    lists.highest[piece] = highest;
    lists.pieceStart[piece + 1] = listedCount;
    int length = listedCount - lists.pieceStart[piece];
    if (length > lists.longestList) lists.longestList = length;
  }
  lists.count = listedCount;
  return DravickPlanResult::kOk;
}

// Puts the piece's vertices in ascending order, numbers them from 0 in it (in perVertex) and
// copies their positions, and the texture vertices of the same indices when `textures` is not
// null. Most pieces' vertices lie in a range not much wider than their number (a material covers
// one region of a model, and its vertices are numbered near each other): those are marked one bit
// each over the range and read back in order, a pass over the list and one over the range's bits.
// A piece spread thinly over the mesh is sorted instead.
void DravickSplitPlan::PlaceVertices(const VertexLists& lists, int piece, const Point3* positions,
                                     Point3* piecePositions, const Point3* textures,
                                     Point3* pieceTextures) {
  uint32_t* indexInPiece = perVertex.get();
  if (marksPerPiece) {
    const uint32_t* marks = pieceMarks.get() + (size_t)piece * markWords;
    uint32_t next = 0;
    for (int word = 0; word < markWords; word++) {
      for (uint32_t bits = marks[word]; bits != 0; bits &= bits - 1) {
        uint32_t v = (uint32_t)word * 32 + (uint32_t)__builtin_ctz(bits);
        indexInPiece[v] = next;
        piecePositions[next] = positions[v];
        if (textures) pieceTextures[next] = textures[v];
        next++;
      }
    }
    return;
  }
  uint32_t* list = lists.vertices.get() + lists.pieceStart[piece];
  const int count = lists.pieceStart[piece + 1] - lists.pieceStart[piece];
  if (count == 0) return;
  const uint32_t lowest = lists.lowest[piece];
  // Reading a range's bits costs about a word per 32 vertices: at up to 64 vertices of range per
  // listed vertex, that is two words per vertex, still less than sorting.
  const uint64_t kRangePerVertex = 64;
  uint64_t range = (uint64_t)(lists.highest[piece] - lowest) + 1;
  if (range > (uint64_t)count * kRangePerVertex) {
    SortVertices(list, spareList.get(), count, LargerVertexCount());
    for (int i = 0; i < count; i++) {
      indexInPiece[list[i]] = (uint32_t)i;
      piecePositions[i] = positions[list[i]];
      if (textures) pieceTextures[i] = textures[list[i]];
    }
    return;
  }
  // 32-bit words: the plug-in is a 32-bit program, where a 64-bit word takes two of everything.
  uint32_t* marks = vertexMarks.get();
  for (int i = 0; i < count; i++) {
    uint32_t offset = list[i] - lowest;
    marks[offset / 32] |= 1u << (offset % 32);
  }
  const int wordCount = (int)((range + 31) / 32);
  uint32_t next = 0;
  for (int word = 0; word < wordCount; word++) {
    uint32_t bits = marks[word];
    marks[word] = 0;  // clear again for the next piece
    while (bits != 0) {
      uint32_t v = lowest + (uint32_t)word * 32 + (uint32_t)__builtin_ctz(bits);
      bits &= bits - 1;  // the lowest mark is read
      indexInPiece[v] = next;
      piecePositions[next] = positions[v];
      if (textures) pieceTextures[next] = textures[v];
      next++;
    }
  }
}

// The piece's vertices in ascending source order are its own, numbered from 0; its records are
// the source's, their corners renumbered.
template <class Record>
void DravickSplitPlan::FillPiece(int piece, const Record* records, const Point3* positions,
                                 VertexLists& lists, Record* pieceRecords, Point3* piecePositions,
                                 const FollowingTextures& following) {
  PlaceVertices(lists, piece, positions, piecePositions, following.vertices,
                following.pieceVertices);
  const uint32_t* indexInPiece = perVertex.get();
  const int first = pieceFaceStart[piece];
  const int faceCount = pieceFaceStart[piece + 1] - first;
  TVFace* followingFaces = following.pieceFaces;
  for (int k = 0; k < faceCount; k++) {
    // Copied whole into place and renumbered there: renumbering a copy on the stack and then
    // storing it whole made the processor wait for the narrow corner stores on every record.
    Record& record = pieceRecords[k];
    record = records[plannedFaces[first + k]];
    for (int corner = 0; corner < 3; corner++)
      SetCorner(record, corner, indexInPiece[Corner(record, corner)]);
    if (!followingFaces) continue;
    for (int corner = 0; corner < 3; corner++)
      SetCorner(followingFaces[k], corner, Corner(record, corner));
  }
}

DravickPlanResult DravickSplitPlan::Build(const Source& source) {
  pieceCount = 0;
  facesInNoPiece = 0;
  texturesFollowFaces = false;
  marksPerPiece = false;
  hasTextureFaces = source.faceCount > 0 && source.textureFaces;
  if (!CountsAndArraysAgree(source)) return DravickPlanResult::kInconsistentMesh;
  vertexCount = source.vertexCount;
  textureVertexCount = hasTextureFaces ? source.textureVertexCount : 0;
  DravickPlanResult result = GroupFacesByMaterial(source);
  if (result != DravickPlanResult::kOk) return result;
  perVertex = Unset<uint32_t>(LargerVertexCount());
  if (!perVertex) return DravickPlanResult::kOutOfMemory;
  if (marksPerPiece) return DravickPlanResult::kOk;  // the marks list every piece's vertices
  result = CollectVertices(source.faces, vertexCount, vertices);
  if (result == DravickPlanResult::kOk && hasTextureFaces && !texturesFollowFaces)
    result = CollectVertices(source.textureFaces, textureVertexCount, textureVertices);
  if (result != DravickPlanResult::kOk) return result;
  int longest = vertices.longestList > textureVertices.longestList ? vertices.longestList
                                                                   : textureVertices.longestList;
  spareList = Unset<uint32_t>(longest);
  vertexMarks.reset(new (std::nothrow) uint32_t[LargerVertexCount() / 32 + 1]());
  if (!spareList || !vertexMarks) return DravickPlanResult::kOutOfMemory;
  return DravickPlanResult::kOk;
}

DravickPieceSize DravickSplitPlan::PieceSize(int piece) const {
  DravickPieceSize size;
  size.materialId = pieceIds[piece];
  size.faceCount = pieceFaceStart[piece + 1] - pieceFaceStart[piece];
  size.vertexCount = vertices.pieceStart[piece + 1] - vertices.pieceStart[piece];
  const VertexLists& textureLists = texturesFollowFaces ? vertices : textureVertices;
  size.textureVertexCount =
      hasTextureFaces ? textureLists.pieceStart[piece + 1] - textureLists.pieceStart[piece] : 0;
  return size;
}

void DravickSplitPlan::FillPieces(const Source& source, const Piece* pieces) {
  for (int piece = 0; piece < pieceCount; piece++) {
    const Piece& arrays = pieces[piece];
    if (!arrays.faces) continue;  // a piece that is not made
    const FollowingTextures none = {nullptr, nullptr, nullptr};
    if (texturesFollowFaces) {
      const FollowingTextures following = {source.textureVertices, arrays.textureVertices,
                                           arrays.textureFaces};
      FillPiece(piece, source.faces, source.positions, vertices, arrays.faces, arrays.positions,
                following);
      continue;
    }
    FillPiece(piece, source.faces, source.positions, vertices, arrays.faces, arrays.positions,
              none);
    if (hasTextureFaces)
      FillPiece(piece, source.textureFaces, source.textureVertices, textureVertices,
                arrays.textureFaces, arrays.textureVertices, none);
  }
}
