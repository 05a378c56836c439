/*
 * Formats vertices, texture vertices, faces and material lines as OBJ text straight into one
 * buffer, and hands it to the sink when the next line might not fit. The line methods make room,
 * write at the cursor and then advance it. A refused write is remembered rather than reported at
 * once, so Finish must come last to hand over the rest and give the outcome.
 */
#include "formats/obj_writer.h"

#include <cstring>

#include "formats/obj_numbers.h"

namespace {
const size_t kFlushBytes = 1 << 20;
// Room for the longest line of numbers: "v " and six floats, or "f " and three index pairs.
const size_t kMaxNumberLine = 2 + 6 * (kMaxFloatTextLength + 1) + 1;
static_assert(kMaxNumberLine >= 2 + 3 * (2 * kMaxIndexTextLength + 2) + 1, "face lines fit");

char* PutFloats(char* out, const float* values, int count) {
  for (int i = 0; i < count; i++) {
    *out++ = ' ';
    out = FormatObjFloat(out, values[i]);
  }
  return out;
}
}  // namespace

// The extra line's length means that a number line forces a flush only once more than kFlushBytes
// are waiting.
ObjTextWriter::ObjTextWriter(ObjByteSink& sink)
    : sink(sink), buffer(kFlushBytes + kMaxNumberLine) {}

// The buffer is emptied even after a refusal, so later lines still find room; their text is
// dropped.
void ObjTextWriter::Flush() {
  if (used > 0 && !failed) failed = !sink.Write(buffer.data(), used);
  used = 0;
}

void ObjTextWriter::MakeRoom(size_t bytes) {
  if (buffer.size() - used < bytes) Flush();
}

void ObjTextWriter::Vertex(const float* xyz) {
  MakeRoom(kMaxNumberLine);
  char* out = Cursor();
  *out++ = 'v';
  out = PutFloats(out, xyz, 3);
  *out++ = '\n';
  Advance(out);
}

void ObjTextWriter::VertexWithColor(const float* xyz, const float* rgb) {
  MakeRoom(kMaxNumberLine);
  char* out = Cursor();
  *out++ = 'v';
  out = PutFloats(out, xyz, 3);
  out = PutFloats(out, rgb, 3);
  *out++ = '\n';
  Advance(out);
}

void ObjTextWriter::TextureVertex(const float* uvw) {
  MakeRoom(kMaxNumberLine);
  char* out = Cursor();
  *out++ = 'v';
  *out++ = 't';
  out = PutFloats(out, uvw, 3);
  *out++ = '\n';
  Advance(out);
}

void ObjTextWriter::Face(const uint32_t* vertices) {
  MakeRoom(kMaxNumberLine);
  char* out = Cursor();
  *out++ = 'f';
  for (int i = 0; i < 3; i++) {
    *out++ = ' ';
    out = FormatObjIndex(out, vertices[i] + 1);
  }
  *out++ = '\n';
  Advance(out);
}

void ObjTextWriter::TexturedFace(const uint32_t* vertices, const uint32_t* textureVertices) {
  MakeRoom(kMaxNumberLine);
  char* out = Cursor();
  *out++ = 'f';
  for (int i = 0; i < 3; i++) {
    *out++ = ' ';
    out = FormatObjIndex(out, vertices[i] + 1);
    *out++ = '/';
    out = FormatObjIndex(out, textureVertices[i] + 1);
  }
  *out++ = '\n';
  Advance(out);
}

void ObjTextWriter::UseMaterial(const std::string& name) {
  const std::string line = "usemtl " + name + "\n";
  // Flushing first keeps the text in order, because a line longer than the whole buffer goes
  // straight to the sink.
  if (line.size() > buffer.size() - used) Flush();
  if (line.size() > buffer.size()) {
    if (!failed) failed = !sink.Write(line.data(), line.size());
    return;
  }
  memcpy(Cursor(), line.data(), line.size());
  used += line.size();
}

bool ObjTextWriter::Finish() {
  Flush();
  return !failed;
}
