// The OBJ reader's pass over the text (obj_reader.h says what it takes and refuses), written once
// for every kind of array it fills. The text's records are counted first, the target makes room
// for exactly that many once, and each record is then written where it stays: nothing is grown,
// copied on or touched twice.
//
// A target is a class with these members:
//   bool Allocate(const ObjTextCounts& counts);  // room for every record; false: no memory
//   void SetVertex(size_t i, const float xyz[3]);
//   void SetTextureVertex(size_t i, const float uvw[3]);
//   void SetTriangle(size_t i, uint32_t a, uint32_t b, uint32_t c, uint16_t materialId);
//   void SetTextureTriangle(size_t i, uint32_t a, uint32_t b, uint32_t c);
//   void DropTexture();  // not every corner names a texture vertex: no texture at all
//   void Clear();        // the text is refused: nothing kept
//   std::vector<std::string>& MaterialNames();
// Texture vertices and texture triangles are written only when Allocate was given some, and
// not after DropTexture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "formats/obj_numbers.h"
#include "formats/obj_reader.h"

namespace obj_text_reader {
const size_t kMaxShownText = 40;  // longer numbers and corners are cut in messages

inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One corner of a face. Whether it named a texture vertex travels beside it: a bool inside would
// make every copy of the corner a partial store, which stalls the copy that reads it back.
struct Corner {
  uint32_t vertex;
  uint32_t textureVertex;
};

template <class Target>
class ObjTextReader {
 public:
  ObjTextReader(const char* text, size_t size, Target& target, ObjReadFailure& failure)
      : p(SkipByteOrderMark(text, size)), end(text + size), target(target), failure(failure) {}

  ObjReadResult Run() {
    const ObjTextCounts counts = CountObjText(p, (size_t)(end - p));
    if (!target.Allocate(counts)) {
      failure.faceCount = counts.triangles;
      return ObjReadResult::kTooLarge;
    }
    room = counts;
    while (p < end) {
      char c = *p;
      if (IsBlank(c)) {
        p++;
        continue;
      }
      if (c == '\n') {
        p++;
        line++;
        continue;
      }
      ObjReadResult result = ObjReadResult::kOk;
      if (c == 'v' && EndsKeyword(p + 1)) {
        p++;
        result = Vertex();
      } else if (c == 'v' && p + 1 < end && p[1] == 't' && EndsKeyword(p + 2)) {
        p += 2;
        result = TextureVertex();
      } else if (c == 'f' && EndsKeyword(p + 1)) {
        p++;
        result = Face();
      } else if (c == 'u' && IsKeyword("usemtl")) {
        p += 6;
        UseMaterial();
      } else {
        SkipLine();
      }
      if (result != ObjReadResult::kOk) return result;
    }
    if (read.triangles == 0) return ObjReadResult::kNoFaces;
    // The count and the pass take the same lines for records; a text they read apart is refused
    // rather than kept with records never written.
    if (read.vertices != room.vertices || read.textureVertices != room.textureVertices ||
        read.triangles != room.triangles) {
      failure.faceCount = room.triangles;
      return ObjReadResult::kTooLarge;
    }
    if (!everyCornerTextured || read.textureVertices == 0) target.DropTexture();
    return ObjReadResult::kOk;
  }

  bool Textured() const { return everyCornerTextured && read.textureVertices > 0; }

 private:
  // Editors on Windows begin UTF-8 text with a byte-order mark; it is no part of the first line.
  static const char* SkipByteOrderMark(const char* text, size_t size) {
    if (size >= 3 && memcmp(text, "\xEF\xBB\xBF", 3) == 0) return text + 3;
    return text;
  }

  // A keyword ends at a blank, the line's end or the text's end.
  bool EndsKeyword(const char* at) const { return at >= end || IsBlank(*at) || *at == '\n'; }
  bool IsKeyword(const char* keyword) const {
    size_t length = strlen(keyword);
    return (size_t)(end - p) >= length && memcmp(p, keyword, length) == 0 &&
           EndsKeyword(p + length);
  }
  bool AtLineEnd() const { return p >= end || *p == '\n' || *p == '#'; }
  // Where a number, an index or a corner may stop.
  bool AtSeparator(const char* at) const {
    return at >= end || IsBlank(*at) || *at == '\n' || *at == '#';
  }
  void SkipBlanks() {
    while (p < end && IsBlank(*p)) p++;
  }
  void SkipLine() {
    const char* newline = static_cast<const char*>(memchr(p, '\n', (size_t)(end - p)));
    if (!newline) {
      p = end;
      return;
    }
    p = newline + 1;
    line++;
  }

  ObjReadResult Fail(ObjReadResult result, const char* textStart, const char* textEnd) {
    failure.line = line;
    size_t length = (size_t)(textEnd - textStart);
    failure.text.assign(textStart, length > kMaxShownText ? kMaxShownText : length);
    if (length > kMaxShownText) failure.text += "...";
    return result;
  }
  // A record beyond the room counted for it: the count and the pass read the text apart.
  ObjReadResult NoRoom() {
    failure = ObjReadFailure();
    failure.faceCount = room.triangles;
    return ObjReadResult::kTooLarge;
  }
  const char* TokenEnd(const char* from) const {
    while (!AtSeparator(from)) from++;
    return from;
  }

  ObjReadResult Coordinate(float& value) {
    const char* start = p;
    const char* next = p;
    ObjNumberResult result = ParseObjFloat(p, end, value, next);
    if (result == ObjNumberResult::kNotFinite || result == ObjNumberResult::kOutOfRange)
      return Fail(ObjReadResult::kNotFinite, start, TokenEnd(start));
    if (result != ObjNumberResult::kOk || !AtSeparator(next))
      return Fail(ObjReadResult::kNotANumber, start, TokenEnd(start));
    p = next;
    return ObjReadResult::kOk;
  }

  ObjReadResult Vertex() {
    float xyz[3];
    for (float& value : xyz) {
      SkipBlanks();
      if (AtLineEnd()) {
        failure.texture = false;
        return Fail(ObjReadResult::kMissingCoordinate, p, p);
      }
      ObjReadResult result = Coordinate(value);
      if (result != ObjReadResult::kOk) return result;
    }
    if (read.vertices >= room.vertices) return NoRoom();
    target.SetVertex(read.vertices++, xyz);
    SkipLine();  // a colour or weight after the three coordinates is not kept
    return ObjReadResult::kOk;
  }

  ObjReadResult TextureVertex() {
    float uvw[3] = {0.0f, 0.0f, 0.0f};
    int count = 0;
    for (; count < 3; count++) {
      SkipBlanks();
      if (AtLineEnd()) break;
      ObjReadResult result = Coordinate(uvw[count]);
      if (result != ObjReadResult::kOk) return result;
    }
    if (count == 0) {
      failure.texture = true;
      return Fail(ObjReadResult::kMissingCoordinate, p, p);
    }
    if (read.textureVertices >= room.textureVertices) return NoRoom();
    if (everyCornerTextured) target.SetTextureVertex(read.textureVertices, uvw);
    read.textureVertices++;
    SkipLine();
    return ObjReadResult::kOk;
  }

  // Reads an optionally negative decimal index. False when no digit follows; `tooLarge` when
  // its magnitude passes kMaxObjIndex.
  bool IndexText(int64_t& value, bool& tooLarge) {
    bool negative = p < end && *p == '-';
    if (negative) p++;
    if (p >= end || !IsDigit(*p)) return false;
    const uint32_t kLargestBeforeLastDigit = (uint32_t)(kMaxObjIndex / 10);
    uint32_t magnitude = 0;
    tooLarge = false;
    for (; p < end && IsDigit(*p); p++) {
      uint32_t digit = (uint32_t)(*p - '0');
      if (magnitude < kLargestBeforeLastDigit) {
        magnitude = magnitude * 10 + digit;
      } else if ((uint64_t)magnitude * 10 + digit <= (uint64_t)kMaxObjIndex) {
        magnitude = magnitude * 10 + digit;
      } else {
        tooLarge = true;
      }
    }
    value = negative ? -(int64_t)magnitude : (int64_t)magnitude;
    return true;
  }

  // An index of the text as a 0-based index among the `count` read so far.
  ObjReadResult Resolve(int64_t value, bool tooLarge, size_t count, bool texture, const char* start,
                        uint32_t& index) {
    failure.texture = texture;
    if (tooLarge) return Fail(ObjReadResult::kIndexTooLarge, start, p);
    if (value == 0) return Fail(ObjReadResult::kZeroIndex, start, p);
    uint64_t magnitude = value < 0 ? (uint64_t)-value : (uint64_t)value;
    if (magnitude > count) {
      failure.countBefore = count;
      return Fail(ObjReadResult::kIndexPastEnd, start, p);
    }
    index = value > 0 ? (uint32_t)(value - 1) : (uint32_t)(count - magnitude);
    return ObjReadResult::kOk;
  }

  ObjReadResult ParseCorner(Corner& corner, bool& textured) {
    const char* start = p;
    int64_t value = 0;
    bool tooLarge = false;
    if (!IndexText(value, tooLarge)) return Fail(ObjReadResult::kBadCorner, start, TokenEnd(start));
    ObjReadResult result = Resolve(value, tooLarge, read.vertices, false, start, corner.vertex);
    if (result != ObjReadResult::kOk) return result;
    textured = false;
    if (p < end && *p == '/') {
      p++;
      if (p < end && (IsDigit(*p) || *p == '-')) {
        const char* textureStart = p;
        if (!IndexText(value, tooLarge))
          return Fail(ObjReadResult::kBadCorner, start, TokenEnd(start));
        result = Resolve(value, tooLarge, read.textureVertices, true, textureStart,
                         corner.textureVertex);
        if (result != ObjReadResult::kOk) return result;
        textured = true;
      }
      if (p < end && *p == '/') {
        p++;
        if (p < end && (IsDigit(*p) || *p == '-') && !IndexText(value, tooLarge))
          return Fail(ObjReadResult::kBadCorner, start, TokenEnd(start));
      }
    }
    if (!AtSeparator(p)) return Fail(ObjReadResult::kBadCorner, start, TokenEnd(start));
    return ObjReadResult::kOk;
  }

  ObjReadResult AddTriangle(const Corner& a, const Corner& b, const Corner& c) {
    if (read.triangles >= room.triangles) return NoRoom();
    target.SetTriangle(read.triangles, a.vertex, b.vertex, c.vertex, currentId);
    if (everyCornerTextured && room.textureVertices > 0)
      target.SetTextureTriangle(read.triangles, a.textureVertex, b.textureVertex, c.textureVertex);
    read.triangles++;
    return ObjReadResult::kOk;
  }

  ObjReadResult Face() {
    if (!currentIdTaken) {
      ObjReadResult result = TakeMaterialId();
      if (result != ObjReadResult::kOk) return result;
    }
    Corner first = {0, 0};
    Corner previous = first;
    int cornerCount = 0;
    for (;;) {
      SkipBlanks();
      if (AtLineEnd()) break;
      Corner corner = {0, 0};
      bool textured = false;
      ObjReadResult result = ParseCorner(corner, textured);
      if (result != ObjReadResult::kOk) return result;
      if (!textured && everyCornerTextured) {
        everyCornerTextured = false;
        target.DropTexture();
      }
      if (cornerCount == 0) first = corner;
      if (cornerCount >= 2) {
        result = AddTriangle(first, previous, corner);
        if (result != ObjReadResult::kOk) return result;
      }
      previous = corner;
      cornerCount++;
    }
    if (cornerCount < 3) return Fail(ObjReadResult::kShortFace, p, p);
    SkipLine();
    return ObjReadResult::kOk;
  }

  void UseMaterial() {
    SkipBlanks();
    const char* nameEnd = p;
    while (nameEnd < end && *nameEnd != '\n') nameEnd++;
    const char* nameStart = p;
    while (nameEnd > nameStart && IsBlank(nameEnd[-1])) nameEnd--;
    size_t length = (size_t)(nameEnd - nameStart);
    bool sameName =
        length == currentName.size() && memcmp(nameStart, currentName.data(), length) == 0;
    if (!sameName) {
      currentName.assign(nameStart, length);
      currentIdTaken = false;
    }
    SkipLine();
  }

  // The ID of the current name, given when its first face comes.
  ObjReadResult TakeMaterialId() {
    std::vector<std::string>& names = target.MaterialNames();
    auto found = idOfName.find(currentName);
    if (found == idOfName.end()) {
      if (names.size() >= kMaxObjMaterials) return Fail(ObjReadResult::kTooManyMaterials, p, p);
      found = idOfName.emplace(currentName, (uint16_t)names.size()).first;
      names.push_back(currentName);
    }
    currentId = found->second;
    currentIdTaken = true;
    return ObjReadResult::kOk;
  }

  const char* p;
  const char* const end;
  size_t line = 1;
  Target& target;
  ObjReadFailure& failure;
  ObjTextCounts room;  // what the target has room for
  ObjTextCounts read;  // what has been written so far
  bool everyCornerTextured = true;
  std::string currentName;
  bool currentIdTaken = false;
  uint16_t currentId = 0;
  std::unordered_map<std::string, uint16_t> idOfName;
};
}  // namespace obj_text_reader

// Reads `size` bytes of OBJ text into `target`. On kOk the target holds the mesh; otherwise
// `failure` says where, and the target is cleared. `textured` tells whether the texture was kept.
template <class Target>
ObjReadResult ReadObjTextInto(const char* text, size_t size, Target& target,
                              ObjReadFailure& failure, bool& textured) {
  target.Clear();
  failure = ObjReadFailure();
  textured = false;
  ObjReadResult result = ObjReadResult::kOk;
  try {
    obj_text_reader::ObjTextReader<Target> reader(text, size, target, failure);
    result = reader.Run();
    textured = reader.Textured();
  } catch (const std::bad_alloc&) {
    target.Clear();
    ObjTriangleCounter counter;
    counter.Add(text, size);
    failure = ObjReadFailure();
    failure.faceCount = (size_t)counter.Count();
    return ObjReadResult::kTooLarge;
  }
  if (result == ObjReadResult::kOk) return result;
  target.Clear();
  textured = false;
  if (result == ObjReadResult::kTooLarge) return result;
  // Text holds no NUL byte. Where one is found, the "line" at fault is a chance pattern in a
  // binary file, and what the user needs to hear is that the file holds no faces.
  if (result != ObjReadResult::kNoFaces && memchr(text, '\0', size)) {
    failure = ObjReadFailure();
    return ObjReadResult::kNoFaces;
  }
  return result;
}
