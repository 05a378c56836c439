// The OBJ reader of the host's mesh commands: Wavefront OBJ text in memory to plain arrays, in one
// pass over the bytes. Builds without <windows.h> and the host's headers; the host glue
// (obj_file.cpp) reads the file and builds the SDK's Mesh from the arrays.
//
// What it takes:
// - "v x y z": a vertex, in file order (numbers after the third, such as colours, are skipped);
// - "vt u [v [w]]": a texture vertex (missing values are 0);
// - "f c c c ...": a face whose corners are "v", "v/vt", "v//vn" or "v/vt/vn", counted from 1 or,
//   when negative, back from the last vertex read so far; a face of more than three corners is
//   fanned into triangles from its first corner;
// - "usemtl NAME": faces after it get the material ID of NAME, IDs given in order of first use
//   from 0 (faces before any usemtl have the empty name).
// Texture vertices and texture corners are kept only when every face names a texture vertex at
// every corner. Other lines (comments, normals, groups, smoothing, mtllib, ...) are skipped.
//
// What it refuses, with the line: a coordinate that is not a finite float, a vertex of fewer
// than three coordinates, a face of fewer than three corners, and a vertex or texture-vertex index
// that is zero, does not fit a 32-bit mesh index, or names a vertex not read before it. A text
// with no face at all is refused as well, and so is a binary file (one holding a NUL byte) that
// breaks a rule, as having no faces. Normal indices are read
// only as far as their syntax, since the mesh keeps no normals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Material IDs are 16-bit.
const size_t kMaxObjMaterials = 65536;
// The largest index a face may give, either way: mesh counts are ints.
const int64_t kMaxObjIndex = 2147483647;

enum class ObjReadResult {
  kOk,
  kNoFaces,            // not one face in the whole text
  kNotANumber,         // a coordinate that is no number ("1.5x", "abc")
  kNotFinite,          // a coordinate "nan", "inf", or beyond the largest float
  kMissingCoordinate,  // a vertex of fewer than three coordinates, a texture vertex of none
  kShortFace,          // a face of fewer than three corners
  kBadCorner,          // a face corner that is not v, v/vt, v//vn or v/vt/vn
  kZeroIndex,          // an index of 0
  kIndexTooLarge,      // an index beyond kMaxObjIndex either way
  kIndexPastEnd,       // an index naming a vertex or texture vertex not read before it
  kTooManyMaterials,   // more than kMaxObjMaterials distinct names
  kTooLarge,           // the arrays could not be had
};

// The mesh the text describes. Indices are 0-based.
struct ObjMeshArrays {
  std::vector<float> positions;            // x, y, z of each vertex
  std::vector<float> textureCoords;        // u, v, w of each texture vertex; empty unless textured
  std::vector<uint32_t> corners;           // three vertex indices per triangle
  std::vector<uint32_t> textureCorners;    // three texture-vertex indices per triangle, if textured
  std::vector<uint16_t> materialIds;       // one per triangle
  std::vector<std::string> materialNames;  // the name of material ID i
  bool textured = false;

  size_t VertexCount() const { return positions.size() / 3; }
  size_t TriangleCount() const { return materialIds.size(); }
};

// Where and why the text was refused.
struct ObjReadFailure {
  size_t line = 0;       // 1-based; 0 for kNoFaces and kTooLarge
  std::string text;      // the number, index or corner as it stands in the text (shortened if long)
  bool texture = false;  // the index or the missing coordinate is a texture vertex's
  size_t countBefore = 0;  // kIndexPastEnd: the vertices (or texture vertices) read before it
  size_t faceCount = 0;    // kTooLarge: the triangles of the whole text
};

// Reads `size` bytes of OBJ text. On kOk `mesh` holds the mesh; otherwise `failure` says where,
// and `mesh` is left empty. ReadObjTextInto (obj_text_reader.h) reads into other arrays.
ObjReadResult ReadObjText(const char* text, size_t size, ObjMeshArrays& mesh,
                          ObjReadFailure& failure);

// The records of a text: its vertex and texture-vertex lines, and the triangles its face lines
// make. Counted without checking them, so that the reader can size its arrays once; for a text
// the reader takes, they are exactly what it reads.
struct ObjTextCounts {
  size_t vertices = 0;
  size_t textureVertices = 0;
  size_t triangles = 0;
};
ObjTextCounts CountObjText(const char* text, size_t size);

// The triangles that the face lines of a text make, counted without checking or keeping them,
// piece by piece, for a text too large to read whole.
class ObjTriangleCounter {
 public:
  void Add(const char* text, size_t size);
  // The triangles so far, a face still open at the end included.
  uint64_t Count() const;

 private:
  enum class State { kLineStart, kKeyword, kFaceGap, kFaceCorner, kSkipLine };
  State state = State::kLineStart;
  int cornersInFace = 0;
  uint64_t count = 0;
};

// "PATH: too large for memory (N faces)": what a command says when a mesh read from PATH has no
// room in memory, in the reader or later.
std::string DescribeTooLargeMesh(const std::string& path, long long faceCount);

// One line describing a refusal, such as "bad.obj: line 4: the face names vertex 9, but only 3
// vertices come before it"; `fileName` stands for the text in it.
std::string DescribeObjReadFailure(ObjReadResult result, const ObjReadFailure& failure,
                                   const std::string& fileName);
