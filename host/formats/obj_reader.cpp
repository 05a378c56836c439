/*
 * Reads OBJ text into plain vectors, counts its records beforehand and words the refusals.
 * ReadObjText wraps the caller's mesh in a target and hands it to ReadObjTextInto, whose pass
 * calls CountObjText, sizes the vectors once through Allocate and then stores each record by its
 * index. The count and the pass must agree on which lines are records, since a mismatch ends the
 * read with kTooLarge. When an allocation throws, ObjTriangleCounter supplies the face count for
 * the message that DescribeObjReadFailure builds.
 */
#include "formats/obj_reader.h"

#include <emmintrin.h>

#include <cstring>

#include "formats/obj_text_reader.h"

namespace {
using obj_text_reader::IsBlank;  // the count and the piece counter take the reader's blanks

// The reader's arrays as plain vectors.
class ArraysTarget {
 public:
  explicit ArraysTarget(ObjMeshArrays& mesh) : mesh(mesh) {}

  // Returns true on every path: a resize that finds no memory throws std::bad_alloc, which
  // ReadObjTextInto catches and turns into kTooLarge.
  bool Allocate(const ObjTextCounts& counts) {
    mesh.positions.resize(counts.vertices * 3);
    mesh.corners.resize(counts.triangles * 3);
    mesh.materialIds.resize(counts.triangles);
    // Without texture vertices both texture vectors stay empty, and the reader stores no texture
    // triangles when the count of them is zero.
    if (counts.textureVertices == 0) return true;
    mesh.textureCoords.resize(counts.textureVertices * 3);
    mesh.textureCorners.resize(counts.triangles * 3);
    return true;
  }
  // The index is not checked here; the reader compares it with the counted room before each call.
  void SetVertex(size_t i, const float xyz[3]) { memcpy(&mesh.positions[i * 3], xyz, 3 * 4); }
  void SetTextureVertex(size_t i, const float uvw[3]) {
    memcpy(&mesh.textureCoords[i * 3], uvw, 3 * 4);
  }
  void SetTriangle(size_t i, uint32_t a, uint32_t b, uint32_t c, uint16_t materialId) {
    uint32_t* corners = &mesh.corners[i * 3];
    corners[0] = a;
    corners[1] = b;
    corners[2] = c;
    mesh.materialIds[i] = materialId;
  }
  void SetTextureTriangle(size_t i, uint32_t a, uint32_t b, uint32_t c) {
    uint32_t* corners = &mesh.textureCorners[i * 3];
    corners[0] = a;
    corners[1] = b;
    corners[2] = c;
  }
  // Swapping with an empty vector gives the memory back at once, where clear() would keep the
  // capacity. A second call is harmless, and one can come: from the first corner without a texture
  // index, then again at the end of the pass.
  void DropTexture() {
    std::vector<float>().swap(mesh.textureCoords);
    std::vector<uint32_t>().swap(mesh.textureCorners);
  }
  void Clear() { mesh = ObjMeshArrays(); }
  std::vector<std::string>& MaterialNames() { return mesh.materialNames; }

 private:
  ObjMeshArrays& mesh;
};

// Words the tail of the kIndexPastEnd message, with separate forms for 0, 1 and more.
std::string CountBefore(size_t count, bool texture) {
  const char* one = texture ? "texture vertex" : "vertex";
  const char* many = texture ? "texture vertices" : "vertices";
  if (count == 0) return std::string("no ") + one + " comes before it";
  if (count == 1) return std::string("only 1 ") + one + " comes before it";
  return "only " + std::to_string(count) + " " + many + " come before it";
}
}  // namespace

ObjReadResult ReadObjText(const char* text, size_t size, ObjMeshArrays& mesh,
                          ObjReadFailure& failure) {
  ArraysTarget target(mesh);
  bool textured = false;
  ObjReadResult result = ReadObjTextInto(text, size, target, failure, textured);
  // Set after the pass, because Clear replaces the whole mesh, this flag included, when the pass
  // begins.
  mesh.textured = textured;
  return result;
}

namespace {
// A byte at a time the count took a quarter of the reading; sixteen bytes at a time it takes a
// sixth. Built with SSE2 (formats/CMakeLists.txt): the host runs on x86-64 machines.

// The first '\n' at or after `from`, or `end`.
inline const char* FindNewline(const char* from, const char* end) {
  const __m128i newline = _mm_set1_epi8('\n');
  // A block is loaded only while 16 bytes remain, so no load reaches past `end`; the loop below
  // takes the rest byte by byte.
  for (; end - from >= 16; from += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    unsigned found = (unsigned)_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, newline));
    // Bit i of the mask stands for byte i, so the lowest set bit is the earliest newline.
    if (found) return from + __builtin_ctz(found);
  }
  while (from < end && *from != '\n') from++;
  return from;
}

// Adds to `corners` the runs of bytes between blanks from `from` (which follows a blank) up to
// the first '\n' or '#', or `end`, and returns where they stop.
inline const char* CountCorners(const char* from, const char* end, size_t& corners) {
  const __m128i space = _mm_set1_epi8(' ');
  const __m128i tab = _mm_set1_epi8('\t');
  const __m128i carriageReturn = _mm_set1_epi8('\r');
  const __m128i newline = _mm_set1_epi8('\n');
  const __m128i hash = _mm_set1_epi8('#');
  // Carries over from block to block whether the byte before the next one was a blank.
  unsigned afterBlank = 1;
  for (; end - from >= 16; from += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    __m128i blanks = _mm_or_si128(
        _mm_cmpeq_epi8(bytes, space),
        _mm_or_si128(_mm_cmpeq_epi8(bytes, tab), _mm_cmpeq_epi8(bytes, carriageReturn)));
    __m128i stops = _mm_or_si128(_mm_cmpeq_epi8(bytes, newline), _mm_cmpeq_epi8(bytes, hash));
    unsigned blank = (unsigned)_mm_movemask_epi8(blanks);
    unsigned stop = (unsigned)_mm_movemask_epi8(stops);
    // A corner starts at a non-blank byte whose predecessor is a blank. For " 1 2 3" and a
    // newline, blanks at bytes 0, 2 and 4 give 0x15, shifted and joined with the carry 0x2B; the
    // starts below the stop at byte 6 are 0x2A, three corners.
    unsigned starts = ~blank & ((blank << 1) | afterBlank) & 0xFFFFu;
    if (stop) {
      unsigned before = (stop & (0u - stop)) - 1;  // the bytes before the first stop
      corners += (size_t)__builtin_popcount(starts & before);
      return from + __builtin_ctz(stop);
    }
    corners += (size_t)__builtin_popcount(starts);
    // Without this carry, a corner lying across two blocks would be counted twice.
    afterBlank = (blank >> 15) & 1;
  }
  for (; from < end && *from != '\n' && *from != '#'; from++) {
    unsigned blank = IsBlank(*from) ? 1 : 0;
    corners += (size_t)(afterBlank & (blank ^ 1));
    afterBlank = blank;
  }
  return from;
}
}  // namespace

// Line by line, as the reader takes them: a keyword after the line's blanks, and a face's
// corners up to the line's end or a comment. 32-bit Windows keeps the stack 4-byte aligned; SSE2
// spills need 16.
__attribute__((force_align_arg_pointer)) ObjTextCounts CountObjText(const char* text, size_t size) {
  ObjTextCounts counts;
  const char* p = text;
  const char* const end = text + size;
  while (p < end) {
    while (p < end && IsBlank(*p)) p++;
    if (p == end) break;
    const char* keyword = p;
    const char* next = p + 1;
    if (*keyword == 'v' && next < end && *next == 't') next++;
    // Rejects "vn", "vp" or "foo", whose next character is neither a blank nor a newline; a
    // keyword at the very end of the text still counts.
    if (next < end && !IsBlank(*next) && *next != '\n') keyword = nullptr;  // another word
    if (keyword && *keyword == 'f') {
      size_t corners = 0;
      p = CountCorners(next, end, corners);
      // A fan of n corners makes n - 2 triangles, so five corners make three. Shorter faces add
      // nothing here, and the reader refuses them.
      if (corners > 2) counts.triangles += corners - 2;
    } else if (keyword && *keyword == 'v') {
      if (next - keyword == 2)
        counts.textureVertices++;
      else
        counts.vertices++;
    }
    // Also passes over whatever follows a '#', so a comment cannot be taken for a record.
    p = FindNewline(p, end);
    if (p < end) p++;
  }
  return counts;
}

// The state and the open face's corner count live in members, so a piece may end anywhere, even
// inside a corner, without changing the total.
void ObjTriangleCounter::Add(const char* text, size_t size) {
  for (size_t i = 0; i < size; i++) {
    char c = text[i];
    bool lineEnd = c == '\n';
    switch (state) {
      case State::kLineStart:
        if (c == 'f')
          state = State::kKeyword;
        else if (!IsBlank(c) && !lineEnd)
          state = State::kSkipLine;
        break;
      // The byte after the 'f' decides: a blank opens a face, while anything else but a newline
      // makes it another word.
      case State::kKeyword:
        cornersInFace = 0;
        if (lineEnd)
          state = State::kLineStart;
        else
          state = IsBlank(c) ? State::kFaceGap : State::kSkipLine;
        break;
      case State::kFaceGap:
      case State::kFaceCorner:
        if (lineEnd || c == '#') {
          if (cornersInFace > 2) count += (uint64_t)(cornersInFace - 2);
          cornersInFace = 0;
          state = lineEnd ? State::kLineStart : State::kSkipLine;
        } else if (IsBlank(c)) {
          state = State::kFaceGap;
        } else if (state == State::kFaceGap) {
          // Only the first byte of a corner counts; the bytes after it find the state at
          // kFaceCorner.
          cornersInFace++;
          state = State::kFaceCorner;
        }
        break;
      case State::kSkipLine:
        if (lineEnd) state = State::kLineStart;
        break;
    }
  }
}

// Adds the triangles of a last face that no newline or '#' has closed yet. It changes no state, so
// more pieces may follow.
uint64_t ObjTriangleCounter::Count() const {
  bool inFace = state == State::kFaceGap || state == State::kFaceCorner;
  return count + (inFace && cornersInFace > 2 ? (uint64_t)(cornersInFace - 2) : 0);
}

std::string DescribeTooLargeMesh(const std::string& path, long long faceCount) {
  return path + ": too large for memory (" + std::to_string(faceCount) + " faces)";
}

std::string DescribeObjReadFailure(ObjReadResult result, const ObjReadFailure& failure,
                                   const std::string& fileName) {
  const std::string what = failure.texture ? "texture vertex " : "vertex ";
  std::string detail;
  switch (result) {
    // The first three results return early because they carry no line number to show.
    case ObjReadResult::kOk: return "";
    case ObjReadResult::kNoFaces: return "no faces in " + fileName;
    case ObjReadResult::kTooLarge:
      return DescribeTooLargeMesh(fileName, (long long)failure.faceCount);
    case ObjReadResult::kNotANumber:
      detail = "the coordinate " + failure.text + " is not a number";
      break;
    case ObjReadResult::kNotFinite:
      detail = "the coordinate " + failure.text + " is not a finite float";
      break;
    case ObjReadResult::kMissingCoordinate:
      detail = failure.texture ? "a texture vertex needs a coordinate"
                               : "a vertex needs three coordinates";
      break;
    case ObjReadResult::kShortFace: detail = "the face has fewer than three corners"; break;
    case ObjReadResult::kBadCorner:
      detail = "the face corner " + failure.text + " is not v, v/vt, v//vn or v/vt/vn";
      break;
    case ObjReadResult::kZeroIndex:
      detail = "the face names " + what + failure.text + "; indices count from 1";
      break;
    case ObjReadResult::kIndexTooLarge:
      detail = "the face names " + what + failure.text + ", which does not fit a mesh index";
      break;
    case ObjReadResult::kIndexPastEnd:
      detail = "the face names " + what + failure.text + ", but " +
               CountBefore(failure.countBefore, failure.texture);
      break;
    case ObjReadResult::kTooManyMaterials:
      detail = "more than " + std::to_string(kMaxObjMaterials) + " material names";
      break;
  }
  return fileName + ": line " + std::to_string(failure.line) + ": " + detail;
}
