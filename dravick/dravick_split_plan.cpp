// The split plan's body. Working the split out ID by ID would walk every face and vertex once
// per ID; the plan walks the faces once to check them and count each ID's faces, once more to
// copy each into its piece, and then works on one piece after the other, over its own records.
// With a few pieces the first walk also marks each piece's vertices, in order already; with
// more, each piece's vertices are marked while it is prepared and read back in order from the
// marks. Texture faces that repeat their faces' corners take the vertices' numbering.
#include "dravick_split_plan.h"

#include <climits>
#include <cstring>
#include <new>

#include "material_ids.h"

#if defined(__i386__) || defined(__x86_64__)
#include <emmintrin.h>

#include "hostsdk/processor_features.h"
#define DRAVICK_RUN_CHECK_WITH_SSE2
#endif

namespace {
// An array for what is written before it is read: no time goes on zeros.
template <class Element>
std::unique_ptr<Element[]> Unset(size_t count) {
  return std::unique_ptr<Element[]>(new (std::nothrow) Element[count > 0 ? count : 1]);
}

template <class Element>
std::unique_ptr<Element[]> Zeroed(size_t count) {
  return std::unique_ptr<Element[]>(new (std::nothrow) Element[count > 0 ? count : 1]());
}

uint32_t Corner(const Face& face, int corner) { return face.v[corner]; }
uint32_t Corner(const TVFace& face, int corner) { return face.t[corner]; }
void SetCorner(Face& face, int corner, uint32_t index) { face.v[corner] = index; }
void SetCorner(TVFace& face, int corner, uint32_t index) { face.t[corner] = index; }

// 32-bit words: the plug-in is a 32-bit program, where a 64-bit word takes two of everything.
int RowWords(int bitCount) { return bitCount / 32 + 1; }
void Mark(uint32_t* row, uint32_t bit) { row[bit / 32] |= 1u << (bit % 32); }

// Gathers bit `slot` of every byte, 32 bytes to a word, into a row: four bytes' bits gather
// into four bits of one product, none of whose terms overlap.
void PackMarks(const uint8_t* bytes, int slot, int rowWords, uint32_t* row) {
  for (int word = 0; word < rowWords; word++) {
    uint32_t bits = 0;
    for (int quad = 0; quad < 8; quad++) {
      uint32_t four;
      memcpy(&four, bytes + word * 32 + quad * 4, sizeof(four));
      four = four >> slot & 0x01010101u;
      bits |= ((four * 0x01020408u) >> 24 & 0xf) << (quad * 4);
    }
    row[word] = bits;
  }
}

int MarkCount(const uint32_t* row, int rowWords) {
  int count = 0;
  for (int word = 0; word < rowWords; word++) count += __builtin_popcount(row[word]);
  return count;
}

// The counts are not negative and every array they need is there.
bool CountsAndArraysAgree(const DravickSourceArrays& source) {
  if (source.faceCount < 0 || source.vertexCount < 0 || source.textureVertexCount < 0) return false;
  if ((source.faceCount > 0 && !source.faces) || (source.vertexCount > 0 && !source.positions))
    return false;
  return !source.textureFaces || source.textureVertexCount == 0 || source.textureVertices;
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

DravickPlanResult DravickSplitPlan::StartRows(int slot, bool withTextures) {
  if (!slotMarks) slotMarks = Zeroed<uint8_t>((size_t)vertexRowWords * 32);
  if (!slotMarks) return DravickPlanResult::kOutOfMemory;
  if (!withTextures) return DravickPlanResult::kOk;
  textureRows[slot] = Zeroed<uint32_t>(textureRowWords);
  return textureRows[slot] ? DravickPlanResult::kOk : DravickPlanResult::kOutOfMemory;
}

// The faces walked so far named the same corners in their texture faces: their texture vertices'
// marks are their vertices' marks.
DravickPlanResult DravickSplitPlan::MarkTexturesFromNowOn(int slotCount) {
  const int sharedWords = vertexRowWords < textureRowWords ? vertexRowWords : textureRowWords;
  for (int slot = 0; slot < slotCount; slot++) {
    textureRows[slot] = Zeroed<uint32_t>(textureRowWords);
    if (!textureRows[slot]) return DravickPlanResult::kOutOfMemory;
    PackMarks(slotMarks.get(), slot, sharedWords, textureRows[slot].get());
  }
  return DravickPlanResult::kOk;
}

// Whether every corner of faces[first .. end - 1] lies below `limit` and, with texture faces,
// every texture face names its face's corners. Asked of a run of one ID before it is marked, it
// lets the walk take the run whole; the answer is gathered without a branch per face.
bool PlainRunOneByOne(const Face* faces, const TVFace* textureFaces, int first, int end,
                      uint32_t limit) {
  uint32_t beyond = 0;
  uint32_t differ = 0;
  for (int f = first; f < end; f++) {
    const uint32_t a = Corner(faces[f], 0), b = Corner(faces[f], 1), c = Corner(faces[f], 2);
    beyond |= (uint32_t)(a >= limit) | (uint32_t)(b >= limit) | (uint32_t)(c >= limit);
    if (!textureFaces) continue;
    const TVFace& textureFace = textureFaces[f];
    differ |=
        (Corner(textureFace, 0) ^ a) | (Corner(textureFace, 1) ^ b) | (Corner(textureFace, 2) ^ c);
  }
  return (beyond | differ) == 0;
}

#ifdef DRAVICK_RUN_CHECK_WITH_SSE2
// Asked once, as the library loads.
const bool hasSse2 = ProcessorHasSse2();

// PlainRunOneByOne with a face's three corners at once: a face's record loads as its corners and
// its smoothing groups, a texture face's with the next one's first corner, which are left out.
// The last texture face of faces[first .. end - 1] is read alone, as it may end the array.
// Unsigned corners are compared as signed ones with their top bit flipped.
__attribute__((target("sse2"), force_align_arg_pointer)) bool PlainRunSse2(
    const Face* faces, const TVFace* textureFaces, int first, int end, uint32_t limit) {
  if (limit == 0) return false;
  const __m128i flip = _mm_set1_epi32((int)0x80000000u);
  const __m128i highest = _mm_set1_epi32((int)((limit - 1) ^ 0x80000000u));
  __m128i beyond = _mm_setzero_si128();
  __m128i same = _mm_set1_epi32(-1);
  const int wholeEnd = textureFaces ? end - 1 : end;
  for (int f = first; f < wholeEnd; f++) {
    const __m128i corners = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&faces[f]));
    beyond = _mm_or_si128(beyond, _mm_cmpgt_epi32(_mm_xor_si128(corners, flip), highest));
    if (!textureFaces) continue;
    const __m128i textureCorners =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(&textureFaces[f]));
    same = _mm_and_si128(same, _mm_cmpeq_epi32(corners, textureCorners));
  }
  const int kThreeLanes = 0xfff;  // of _mm_movemask_epi8
  if ((_mm_movemask_epi8(beyond) & kThreeLanes) != 0) return false;
  if ((_mm_movemask_epi8(same) & kThreeLanes) != kThreeLanes) return false;
  return wholeEnd == end || PlainRunOneByOne(faces, textureFaces, wholeEnd, end, limit);
}
#endif

bool PlainRun(const Face* faces, const TVFace* textureFaces, int first, int end, uint32_t limit) {
#ifdef DRAVICK_RUN_CHECK_WITH_SSE2
  if (hasSse2) return PlainRunSse2(faces, textureFaces, first, end, limit);
#endif
  return PlainRunOneByOne(faces, textureFaces, first, end, limit);
}

// One walk over the faces: checks every face's corners, those of faces beyond the ID set too,
// counts each ID's faces, and while there are no more IDs than a few, gives each ID a slot in the
// order they come and marks the face's corners in its slot's rows.
//
// The faces come in runs of one ID: a run short enough to stay in the cache is checked first as
// a whole, then counted and marked without asking each face its ID again. A run that fails the
// check, and every run once texture faces have named other corners, is walked face by face,
// which finds the first face at fault.
DravickPlanResult DravickSplitPlan::GroupFacesByMaterial() {
  std::unique_ptr<int[]> facesOfId = Zeroed<int>(kMaxMaterialIds);
  uint8_t slotOfId[kMaxMaterialIds];
  memset(slotOfId, kNoSlot, sizeof(slotOfId));
  if (!facesOfId) return DravickPlanResult::kOutOfMemory;
  vertexRowWords = RowWords(source.vertexCount);
  textureRowWords = RowWords(source.textureVertexCount);
  const uint32_t vertexLimit = (uint32_t)source.vertexCount;
  const uint32_t textureLimit = (uint32_t)source.textureVertexCount;
  // The walk keeps its state in locals, the marks' pointers too: as members they would be read
  // again around every mark, the compiler being unable to tell them from the marks.
  bool few = true;
  bool diverge = false;
  uint8_t* vertexMarks = nullptr;
  uint32_t* textureRowOf[kFewPieces] = {};
  int slotCount = 0;
  const TVFace* textureFaces = hasTextureFaces ? source.textureFaces : nullptr;
  // Corners that every kind of vertex has.
  const uint32_t plainLimit =
      textureFaces && textureLimit < vertexLimit ? textureLimit : vertexLimit;
  // The slot of `id` in `slot`, the next one when the ID comes for the first time. kNoSlot, and
  // no longer `few`, when every slot is taken: the pieces' vertices are then marked as they are
  // prepared.
  auto slotOf = [&](int id, int& slot) {
    slot = slotOfId[id];
    if (slot != kNoSlot) return DravickPlanResult::kOk;
    if (slotCount == kFewPieces) {
      few = false;
      return DravickPlanResult::kOk;
    }
    if (StartRows(slotCount, diverge) != DravickPlanResult::kOk)
      return DravickPlanResult::kOutOfMemory;
    vertexMarks = slotMarks.get();
    textureRowOf[slotCount] = textureRows[slotCount].get();
    slot = slotCount;
    slotOfId[id] = (uint8_t)slotCount++;
    return DravickPlanResult::kOk;
  };
  const Face* faces = source.faces;
  const int kRunFaces = 512;  // 16 KB of records with their texture faces
  int runEnd;
  for (int run = 0; run < source.faceCount; run = runEnd) {
    const MtlID runId = faces[run].getMatID();
    runEnd = run + 1;
    while (runEnd < source.faceCount && runEnd - run < kRunFaces &&
           faces[runEnd].getMatID() == runId)
      runEnd++;
    if (!diverge && PlainRun(faces, textureFaces, run, runEnd, plainLimit)) {
      if (runId >= kMaxMaterialIds) continue;  // beyond the ID set: in no piece
      facesOfId[runId] += runEnd - run;
      if (!few) continue;
      int slot;
      if (slotOf(runId, slot) != DravickPlanResult::kOk) return DravickPlanResult::kOutOfMemory;
      if (slot == kNoSlot) continue;
      const uint8_t bit = (uint8_t)(1u << slot);
      for (int f = run; f < runEnd; f++) {
        vertexMarks[Corner(faces[f], 0)] |= bit;
        vertexMarks[Corner(faces[f], 1)] |= bit;
        vertexMarks[Corner(faces[f], 2)] |= bit;
      }
      continue;
    }
    for (int f = run; f < runEnd; f++) {
      const Face& face = source.faces[f];
      const uint32_t a = Corner(face, 0), b = Corner(face, 1), c = Corner(face, 2);
      if ((a >= vertexLimit) | (b >= vertexLimit) | (c >= vertexLimit))
        return DravickPlanResult::kInconsistentMesh;
      if (textureFaces) {
        const TVFace& textureFace = textureFaces[f];
        const uint32_t ta = Corner(textureFace, 0), tb = Corner(textureFace, 1),
                       tc = Corner(textureFace, 2);
        if ((ta >= textureLimit) | (tb >= textureLimit) | (tc >= textureLimit))
          return DravickPlanResult::kInconsistentMesh;
        if (!diverge && ((ta ^ a) | (tb ^ b) | (tc ^ c)) != 0) {
          if (few && MarkTexturesFromNowOn(slotCount) != DravickPlanResult::kOk)
            return DravickPlanResult::kOutOfMemory;
          diverge = true;
          for (int slot = 0; slot < slotCount; slot++) textureRowOf[slot] = textureRows[slot].get();
        }
      }
      int id = face.getMatID();
      if (id >= kMaxMaterialIds) continue;  // beyond the ID set: in no piece
      facesOfId[id]++;
      if (!few) continue;
      int slot;
      if (slotOf(id, slot) != DravickPlanResult::kOk) return DravickPlanResult::kOutOfMemory;
      if (slot == kNoSlot) continue;
      const uint8_t bit = (uint8_t)(1u << slot);
      vertexMarks[a] |= bit;
      vertexMarks[b] |= bit;
      vertexMarks[c] |= bit;
      if (!diverge) continue;
      uint32_t* textureRow = textureRowOf[slot];
      for (int corner = 0; corner < 3; corner++) Mark(textureRow, Corner(textureFaces[f], corner));
    }
  }
  fewPieces = few;
  texturesDiverge = diverge;
  for (int slot = 0; few && slot < slotCount; slot++) {
    vertexRows[slot] = Unset<uint32_t>(vertexRowWords);
    if (!vertexRows[slot]) return DravickPlanResult::kOutOfMemory;
    PackMarks(slotMarks.get(), slot, vertexRowWords, vertexRows[slot].get());
  }
  for (int slot = 0; !few && slot < kFewPieces; slot++) textureRows[slot].reset();
  if (!few) slotMarks.reset();
  texturesFollowFaces = hasTextureFaces && !texturesDiverge;
  return NumberPieces(facesOfId.get(), slotOfId);
}

// The pieces in ascending ID order, and the room to work on one at a time.
DravickPlanResult DravickSplitPlan::NumberPieces(const int* facesOfId, const uint8_t* slotOfId) {
  int plannedCount = 0;
  for (int id = 0; id < kMaxMaterialIds; id++) plannedCount += facesOfId[id];
  facesInNoPiece = source.faceCount - plannedCount;
  // Every planned face gives three list entries at most, which must stay countable.
  if (plannedCount > INT_MAX / 3) return DravickPlanResult::kOutOfMemory;

  for (int id = 0; id < kMaxMaterialIds; id++)
    if (facesOfId[id] > 0) pieceCount++;
  pieceIds = Unset<int>(pieceCount);
  pieceFaceCount = Unset<int>(pieceCount);
  pieceOfId = Unset<int>(kMaxMaterialIds);
  routeCursor = Zeroed<int>(pieceCount);
  if (!pieceIds || !pieceFaceCount || !pieceOfId || !routeCursor)
    return DravickPlanResult::kOutOfMemory;
  int piece = 0;
  int longestPiece = 0;
  for (int id = 0; id < kMaxMaterialIds; id++) {
    if (facesOfId[id] == 0) continue;
    pieceIds[piece] = id;
    pieceFaceCount[piece] = facesOfId[id];
    pieceOfId[id] = piece;
    if (fewPieces) slotOfPiece[piece] = slotOfId[id];
    if (facesOfId[id] > longestPiece) longestPiece = facesOfId[id];
    piece++;
  }
  return MakeRoom(longestPiece);
}

DravickPlanResult DravickSplitPlan::MakeRoom(int longestPiece) {
  int larger = source.vertexCount > source.textureVertexCount ? source.vertexCount
                                                              : source.textureVertexCount;
  if (fewPieces) {
    blockStart = Unset<uint32_t>((size_t)(vertexRowWords >> (kBlockShift - 5)) + 1);
    if (!blockStart) return DravickPlanResult::kOutOfMemory;
    if (!texturesDiverge) return DravickPlanResult::kOk;
    // The texture vertices are numbered after the faces, in the indices.
    return RoomForIndices((uint32_t)source.textureVertexCount) ? DravickPlanResult::kOk
                                                               : DravickPlanResult::kOutOfMemory;
  }
  marks = Zeroed<uint32_t>(RowWords(larger));
  summary = Zeroed<uint32_t>(RowWords(RowWords(larger)));
  // A piece lists no more vertices than its corners, nor than there are.
  int longestList = 3 * longestPiece;
  vertices.ordered =
      Unset<uint32_t>(longestList < source.vertexCount ? longestList : source.vertexCount);
  if (!marks || !summary || !vertices.ordered) return DravickPlanResult::kOutOfMemory;
  if (!hasTextureFaces || texturesFollowFaces) return DravickPlanResult::kOk;
  textureVertices.ordered = Unset<uint32_t>(
      longestList < source.textureVertexCount ? longestList : source.textureVertexCount);
  return textureVertices.ordered ? DravickPlanResult::kOk : DravickPlanResult::kOutOfMemory;
}

bool DravickSplitPlan::RoomForIndices(uint32_t count) {
  if (count <= indexRoom) return true;
  indexInPiece = Unset<uint32_t>(count);
  indexRoom = indexInPiece ? count : 0;
  return indexInPiece != nullptr;
}

DravickPlanResult DravickSplitPlan::Build(const Source& planned) {
  pieceCount = 0;
  facesInNoPiece = 0;
  if (!CountsAndArraysAgree(planned)) return DravickPlanResult::kInconsistentMesh;
  hasTextureFaces = planned.faceCount > 0 && planned.textureFaces;
  source = planned;
  if (!hasTextureFaces) {
    source.textureVertexCount = 0;
    source.textureVertices = nullptr;
    source.textureFaces = nullptr;
  }
  return GroupFacesByMaterial();
}

// The faces of one material come in runs, as a modeller makes them: a run is copied whole into
// its piece, and the walk asks no more of a face than its ID.
void DravickSplitPlan::RouteFaces(Face* const* faces, TVFace* const* textureFaces,
                                  BitArray* lastPieceFaces) {
  if (pieceCount == 0) return;
  const bool texturesApart = hasTextureFaces && !texturesFollowFaces;
  const int lastId = pieceIds[pieceCount - 1];
  int* cursor = routeCursor.get();
  const Face* sourceFaces = source.faces;
  int runEnd;
  for (int f = 0; f < source.faceCount; f = runEnd) {
    const MtlID id = sourceFaces[f].getMatID();
    runEnd = f + 1;
    while (runEnd < source.faceCount && sourceFaces[runEnd].getMatID() == id) runEnd++;
    if (id >= kMaxMaterialIds) continue;  // in no piece
    const int piece = pieceOfId[id];
    const int first = cursor[piece];
    const int length = runEnd - f;
    cursor[piece] += length;
    if (id == lastId && lastPieceFaces)
      for (int k = f; k < runEnd; k++) lastPieceFaces->Set(k);
    if (!faces[piece]) continue;  // a piece that is not made
    memcpy(&faces[piece][first], &sourceFaces[f], length * sizeof(Face));
    if (texturesApart)
      memcpy(&textureFaces[piece][first], &source.textureFaces[f], length * sizeof(TVFace));
  }
}

// Marks the records' corners, then reads the marks back in order, clearing them for the next
// piece. Most pieces' marks lie in a range of words not much wider than their corners (a
// material covers one region of a model, whose vertices are numbered near each other): those
// words are read one after the other. For a piece spread thinly over the mesh, a second walk
// sets a summary bit for each word that holds a mark, and only those words are read, so that
// such a piece costs a read of a thousandth of the mesh beyond its own vertices.
template <class Record>
void DravickSplitPlan::ListVertices(const Record* records, int recordCount, VertexList& list) {
  uint32_t* row = marks.get();
  uint32_t lowest = UINT32_MAX;
  uint32_t highest = 0;
  for (int k = 0; k < recordCount; k++) {
    for (int corner = 0; corner < 3; corner++) {
      uint32_t v = Corner(records[k], corner);
      Mark(row, v);
      if (v < lowest) lowest = v;
      if (v > highest) highest = v;
    }
  }
  list.lowest = lowest;
  list.highest = highest;
  uint32_t* ordered = list.ordered.get();
  int count = 0;
  const uint32_t firstWord = lowest / 32;
  const uint32_t lastWord = highest / 32;
  const uint64_t kWordsPerRecord = 8;  // reading a word costs an eighth of marking a record
  if (lastWord - firstWord <= (uint64_t)recordCount * kWordsPerRecord) {
    for (uint32_t word = firstWord; word <= lastWord; word++) {
      uint32_t bits = row[word];
      if (bits == 0) continue;
      row[word] = 0;
      for (; bits != 0; bits &= bits - 1)
        ordered[count++] = word * 32 + (uint32_t)__builtin_ctz(bits);
    }
    list.count = count;
    return;
  }
  uint32_t* words = summary.get();
  for (int k = 0; k < recordCount; k++)
    for (int corner = 0; corner < 3; corner++) Mark(words, Corner(records[k], corner) / 32);
  for (uint32_t summaryWord = firstWord / 32; summaryWord <= lastWord / 32; summaryWord++) {
    for (uint32_t used = words[summaryWord]; used != 0; used &= used - 1) {
      uint32_t word = summaryWord * 32 + (uint32_t)__builtin_ctz(used);
      for (uint32_t bits = row[word]; bits != 0; bits &= bits - 1)
        ordered[count++] = word * 32 + (uint32_t)__builtin_ctz(bits);
      row[word] = 0;
    }
    words[summaryWord] = 0;
  }
  list.count = count;
}

bool DravickSplitPlan::PreparePiece(int piece, const Piece& routed, DravickPieceSize& size) {
  size.materialId = pieceIds[piece];
  size.faceCount = pieceFaceCount[piece];
  size.textureVertexCount = 0;
  if (fewPieces) {
    int slot = slotOfPiece[piece];
    size.vertexCount = MarkCount(vertexRows[slot].get(), vertexRowWords);
    if (texturesFollowFaces) size.textureVertexCount = size.vertexCount;
    if (texturesDiverge)
      size.textureVertexCount = MarkCount(textureRows[slot].get(), textureRowWords);
    return true;  // the indices have room for every vertex
  }
  ListVertices(routed.faces, size.faceCount, vertices);
  size.vertexCount = vertices.count;
  uint32_t range = vertices.highest - vertices.lowest + 1;
  if (texturesFollowFaces) size.textureVertexCount = size.vertexCount;
  if (hasTextureFaces && !texturesFollowFaces) {
    ListVertices(routed.textureFaces, size.faceCount, textureVertices);
    size.textureVertexCount = textureVertices.count;
    uint32_t textureRange = textureVertices.highest - textureVertices.lowest + 1;
    if (textureRange > range) range = textureRange;
  }
  return RoomForIndices(range);
}

// Numbers the row's marked vertices from 0 in ascending order and copies them, and their
// following texture vertices when those are given.
void DravickSplitPlan::NumberFromRow(const uint32_t* row, int rowWords, const Point3* from,
                                     Point3* to, const Point3* followingFrom, Point3* followingTo) {
  uint32_t* index = indexInPiece.get();
  uint32_t next = 0;
  for (int word = 0; word < rowWords; word++) {
    for (uint32_t bits = row[word]; bits != 0; bits &= bits - 1) {
      uint32_t v = (uint32_t)word * 32 + (uint32_t)__builtin_ctz(bits);
      index[v] = next;
      to[next] = from[v];
      if (followingFrom) followingTo[next] = followingFrom[v];
      next++;
    }
  }
}

// As NumberFromRow, into the blocks' starts and the vertices' places.
void DravickSplitPlan::NumberInBlocks(const uint32_t* row, int rowWords, const Point3* from,
                                      Point3* to, const Point3* followingFrom,
                                      Point3* followingTo) {
  uint8_t* place = slotMarks.get();
  uint32_t* start = blockStart.get();
  const int kWordsPerBlock = 1 << (kBlockShift - 5);
  uint32_t next = 0;
  for (int word = 0; word < rowWords; word++) {
    if (word % kWordsPerBlock == 0) start[word / kWordsPerBlock] = next;
    const uint32_t first = start[word / kWordsPerBlock];
    for (uint32_t bits = row[word]; bits != 0; bits &= bits - 1) {
      uint32_t v = (uint32_t)word * 32 + (uint32_t)__builtin_ctz(bits);
      place[v] = (uint8_t)(next - first);
      to[next] = from[v];
      if (followingFrom) followingTo[next] = followingFrom[v];
      next++;
    }
  }
}

// As Renumber, through the blocks' starts and the vertices' places.
void DravickSplitPlan::RenumberInBlocks(Face* faces, int faceCount, TVFace* followingFaces) const {
  const uint8_t* place = slotMarks.get();
  const uint32_t* start = blockStart.get();
  for (int k = 0; k < faceCount; k++) {
    Face& face = faces[k];
    for (int corner = 0; corner < 3; corner++) {
      const uint32_t v = face.v[corner];
      face.v[corner] = start[v >> kBlockShift] + place[v];
    }
    if (!followingFaces) continue;
    for (int corner = 0; corner < 3; corner++) followingFaces[k].t[corner] = face.v[corner];
  }
}

void DravickSplitPlan::NumberFromList(const VertexList& list, const Point3* from, Point3* to,
                                      const Point3* followingFrom, Point3* followingTo) {
  uint32_t* index = indexInPiece.get();
  const uint32_t* ordered = list.ordered.get();
  for (int i = 0; i < list.count; i++) {
    uint32_t v = ordered[i];
    index[v - list.lowest] = (uint32_t)i;
    to[i] = from[v];
    if (followingFrom) followingTo[i] = followingFrom[v];
  }
}

// The records' corners through the indices, in place; with `followingFaces`, the texture faces
// that repeat the renumbered corners.
template <class Record>
void DravickSplitPlan::Renumber(Record* records, int recordCount, uint32_t lowest,
                                TVFace* followingFaces) const {
  const uint32_t* index = indexInPiece.get();
  for (int k = 0; k < recordCount; k++) {
    Record& record = records[k];
    for (int corner = 0; corner < 3; corner++)
      SetCorner(record, corner, index[Corner(record, corner) - lowest]);
    if (!followingFaces) continue;
    for (int corner = 0; corner < 3; corner++)
      SetCorner(followingFaces[k], corner, Corner(record, corner));
  }
}

void DravickSplitPlan::FillPiece(int piece, const Piece& arrays) {
  const Point3* followingFrom = texturesFollowFaces ? source.textureVertices : nullptr;
  Point3* followingTo = texturesFollowFaces ? arrays.textureVertices : nullptr;
  TVFace* followingFaces = texturesFollowFaces ? arrays.textureFaces : nullptr;
  const int faceCount = pieceFaceCount[piece];
  if (fewPieces) {
    int slot = slotOfPiece[piece];
    NumberInBlocks(vertexRows[slot].get(), vertexRowWords, source.positions, arrays.positions,
                   followingFrom, followingTo);
    RenumberInBlocks(arrays.faces, faceCount, followingFaces);
    if (!texturesDiverge) return;
    NumberFromRow(textureRows[slot].get(), textureRowWords, source.textureVertices,
                  arrays.textureVertices, nullptr, nullptr);
    Renumber(arrays.textureFaces, faceCount, 0, nullptr);
    return;
  }
  NumberFromList(vertices, source.positions, arrays.positions, followingFrom, followingTo);
  Renumber(arrays.faces, faceCount, vertices.lowest, followingFaces);
  if (!hasTextureFaces || texturesFollowFaces) return;
  NumberFromList(textureVertices, source.textureVertices, arrays.textureVertices, nullptr, nullptr);
  Renumber(arrays.textureFaces, faceCount, textureVertices.lowest, nullptr);
}
