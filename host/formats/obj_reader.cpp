#include "formats/obj_reader.h"

#include <cstring>
#include <new>
#include <unordered_map>

#include "formats/obj_numbers.h"

namespace {
const size_t kMaxShownText = 40;  // longer numbers and corners are cut in messages
const size_t kBytesPerTriangleGuess = 28;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One corner of a face. Whether it named a texture vertex travels beside it: a bool inside would
// make every copy of the corner a partial store, which stalls the copy that reads it back.
struct Corner {
  uint32_t vertex;
  uint32_t textureVertex;
};

class ObjTextReader {
 public:
  ObjTextReader(const char* text, size_t size, ObjMeshArrays& mesh, ObjReadFailure& failure)
      : p(text), end(text + size), mesh(mesh), failure(failure) {
    // Editors on Windows begin UTF-8 text with a byte-order mark; it is no part of the first line.
    if (size >= 3 && memcmp(text, "\xEF\xBB\xBF", 3) == 0) p += 3;
  }

  ObjReadResult Run() {
    ReserveFor((size_t)(end - p));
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
    if (mesh.materialIds.empty()) return ObjReadResult::kNoFaces;
    mesh.textured = everyCornerTextured;
    if (!mesh.textured) {
      mesh.textureCoords = std::vector<float>();
      mesh.textureCorners = std::vector<uint32_t>();
    }
    return ObjReadResult::kOk;
  }

 private:
  // Room for the mesh a text of `size` bytes usually holds, so that the arrays do not copy
  // themselves as they grow (under Wine that took a third of the reading): a triangle's face line
  // and its half of a vertex line take 28 to 40 bytes in the files exporters write, and the room
  // is made for the shorter. A text of other proportions makes the arrays grow on as usual.
  void ReserveFor(size_t size) {
    const size_t triangles = size / kBytesPerTriangleGuess;
    mesh.positions.reserve(triangles / 2 * 3);
    mesh.corners.reserve(triangles * 3);
    mesh.materialIds.reserve(triangles);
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
    mesh.positions.push_back(xyz[0]);
    mesh.positions.push_back(xyz[1]);
    mesh.positions.push_back(xyz[2]);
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
    mesh.textureCoords.insert(mesh.textureCoords.end(), uvw, uvw + 3);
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
    ObjReadResult result =
        Resolve(value, tooLarge, mesh.VertexCount(), false, start, corner.vertex);
    if (result != ObjReadResult::kOk) return result;
    textured = false;
    if (p < end && *p == '/') {
      p++;
      if (p < end && (IsDigit(*p) || *p == '-')) {
        const char* textureStart = p;
        if (!IndexText(value, tooLarge))
          return Fail(ObjReadResult::kBadCorner, start, TokenEnd(start));
        result = Resolve(value, tooLarge, mesh.textureCoords.size() / 3, true, textureStart,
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

  void AddTriangle(const Corner& a, const Corner& b, const Corner& c) {
    mesh.corners.push_back(a.vertex);
    mesh.corners.push_back(b.vertex);
    mesh.corners.push_back(c.vertex);
    mesh.materialIds.push_back(currentId);
    if (everyCornerTextured) {
      mesh.textureCorners.push_back(a.textureVertex);
      mesh.textureCorners.push_back(b.textureVertex);
      mesh.textureCorners.push_back(c.textureVertex);
    }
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
        mesh.textureCorners = std::vector<uint32_t>();
      }
      if (cornerCount == 0) first = corner;
      if (cornerCount >= 2) AddTriangle(first, previous, corner);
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
    auto found = idOfName.find(currentName);
    if (found == idOfName.end()) {
      if (mesh.materialNames.size() >= kMaxObjMaterials)
        return Fail(ObjReadResult::kTooManyMaterials, p, p);
      found = idOfName.emplace(currentName, (uint16_t)mesh.materialNames.size()).first;
      mesh.materialNames.push_back(currentName);
    }
    currentId = found->second;
    currentIdTaken = true;
    return ObjReadResult::kOk;
  }

  const char* p;
  const char* const end;
  size_t line = 1;
  ObjMeshArrays& mesh;
  ObjReadFailure& failure;
  bool everyCornerTextured = true;
  std::string currentName;
  bool currentIdTaken = false;
  uint16_t currentId = 0;
  std::unordered_map<std::string, uint16_t> idOfName;
};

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
  mesh = ObjMeshArrays();
  failure = ObjReadFailure();
  ObjReadResult result = ObjReadResult::kOk;
  try {
    result = ObjTextReader(text, size, mesh, failure).Run();
  } catch (const std::bad_alloc&) {
    mesh = ObjMeshArrays();
    ObjTriangleCounter counter;
    counter.Add(text, size);
    failure = ObjReadFailure();
    failure.faceCount = (size_t)counter.Count();
    return ObjReadResult::kTooLarge;
  }
  if (result == ObjReadResult::kOk) return result;
  mesh = ObjMeshArrays();
  // Text holds no NUL byte. Where one is found, the "line" at fault is a chance pattern in a
  // binary file, and what the user needs to hear is that the file holds no faces.
  if (result != ObjReadResult::kNoFaces && memchr(text, '\0', size)) {
    failure = ObjReadFailure();
    return ObjReadResult::kNoFaces;
  }
  return result;
}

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
