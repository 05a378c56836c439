// The OBJ writer of the host's mesh commands: lines of Wavefront OBJ text built in a large buffer
// and handed on a megabyte at a time, numbers in their shortest exact form (obj_numbers.h).
// Builds without <windows.h> and the host's headers; the host glue (obj_file.cpp) walks the
// SDK's Mesh and names the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Where the writer's bytes go.
class ObjByteSink {
 public:
  // False when the bytes could not be taken; the writer then stops handing any more.
  virtual bool Write(const char* bytes, size_t size) = 0;

 protected:
  ~ObjByteSink() = default;
};

class ObjTextWriter {
 public:
  explicit ObjTextWriter(ObjByteSink& sink);

  // Coordinates and colours must be finite. Indices are 0-based and written counted from 1.
  void Vertex(const float* xyz);                                                 // "v x y z"
  void VertexWithColor(const float* xyz, const float* rgb);                      // "v x y z r g b"
  void TextureVertex(const float* uvw);                                          // "vt u v w"
  void Face(const uint32_t* vertices);                                           // "f a b c"
  void TexturedFace(const uint32_t* vertices, const uint32_t* textureVertices);  // "f a/a b/b c/c"
  void UseMaterial(const std::string& name);                                     // "usemtl name"

  // Hands what is left to the sink. False when the sink refused any of the text.
  bool Finish();

 private:
  // Flushes when fewer than `bytes` are free.
  void MakeRoom(size_t bytes);
  void Flush();
  char* Cursor() { return buffer.data() + used; }
  void Advance(char* to) { used = (size_t)(to - buffer.data()); }

  ObjByteSink& sink;
  std::vector<char> buffer;
  size_t used = 0;
  bool failed = false;
};
