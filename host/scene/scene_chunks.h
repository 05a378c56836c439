// The chunk container of scene files, on plain byte buffers (no Windows types, no SDK).
//
// A chunk is a 6-byte header and a payload:
//   bytes 0..1  id, 16-bit little-endian
//   bytes 2..5  length, 32-bit little-endian: the header and the payload together (6 or more);
//               the top bit (kChunkHoldsChunks) is set when the payload is itself a sequence of
//               chunks, and is not part of the length
// Chunks nest to any depth. A payload either holds raw bytes or holds chunks, never both.
//
// The writer builds a buffer chunk by chunk and fills in every length when its chunk ends. The
// reader never trusts a length: each header is checked against the chunk around it and against
// the end of the buffer before anything of it is used, and every failure names the offset of the
// header at fault. Neither ever reads or writes outside its buffer, whatever the bytes say.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

const size_t kChunkHeaderSize = 6;
const uint32_t kChunkHoldsChunks = 0x80000000u;
const uint32_t kMaxChunkLength = 0x7FFFFFFFu;  // the length field without its top bit

enum class SceneChunkResult {
  kOk,
  kEnd,                // no further chunk in the chunk (or buffer) being read: not a failure
  kHeaderCut,          // the buffer ends inside a chunk header
  kHeaderPastParent,   // fewer bytes than a header remain in the chunk around it
  kLengthBelowHeader,  // a length smaller than the 6-byte header, 0 included
  kPastParent,         // a chunk runs past the end of the chunk around it
  kPastEnd,            // a chunk runs past the end of the buffer
  kNothingOpen,        // a chunk closed, or bytes written, where no chunk is open
  kDataBesideChunks,   // raw bytes and chunks in one payload
  kTooLong,            // a chunk longer than the length field can say
  kOutOfMemory,
};

// Where reading or writing failed, and what was wrong there.
struct SceneChunkError {
  size_t offset = 0;  // of the chunk header at fault, from the start of the buffer
  std::string what;
  // "offset 40: chunk 0x0110 ..." for a one-line message.
  std::string Message() const;
};

// Builds a buffer of chunks. Calls after a failure do nothing and return that failure.
class SceneChunkWriter {
 public:
  SceneChunkResult BeginChunk(uint16_t id);
  // Appends to the payload of the innermost open chunk; null `bytes` is allowed for 0 bytes.
  SceneChunkResult Write(const void* bytes, size_t byteCount);
  SceneChunkResult EndChunk();

  int Depth() const { return (int)open.size(); }  // chunks begun and not yet ended
  SceneChunkResult Result() const { return failure; }
  const SceneChunkError& Error() const { return error; }
  // The buffer; complete when Depth() is 0 and Result() is kOk.
  const std::vector<uint8_t>& Bytes() const { return bytes; }
  // The buffer handed over whole, without a copy; the writer is empty afterwards.
  std::vector<uint8_t> TakeBytes() { return std::move(bytes); }

 private:
  struct Level {
    size_t start;
    uint16_t id;
    bool holdsChunks;
    bool holdsData;
  };
  SceneChunkResult Fail(SceneChunkResult result, size_t offset, const std::string& what);

  std::vector<uint8_t> bytes;
  std::vector<Level> open;
  SceneChunkResult failure = SceneChunkResult::kOk;
  SceneChunkError error;
};

// Reads the chunks of a buffer that the caller keeps alive. The buffer's top level is a sequence
// of chunks; OpenChunk steps into the next chunk of the innermost open one (or of the top level),
// CloseChunk steps out of it past whatever was not read.
class SceneChunkReader {
 public:
  SceneChunkReader(const uint8_t* data, size_t size);

  // kOk with the chunk open, kEnd when the innermost open chunk (or the top level) has no further
  // chunk, or the failure, with Error() telling where and why. A chunk that holds raw bytes has
  // no chunks inside: OpenChunk in it gives kEnd.
  SceneChunkResult OpenChunk();
  // kOk, or kNothingOpen at the top level.
  SceneChunkResult CloseChunk();
  // Copies up to byteCount bytes of the open chunk's raw payload from where the last read ended;
  // returns the count copied (0 at the top level and in a chunk that holds chunks).
  size_t Read(void* buffer, size_t byteCount);

  int Depth() const { return (int)open.size(); }
  // Of the innermost open chunk; 0 (and nothing) at the top level.
  uint16_t ChunkId() const;
  bool HoldsChunks() const;
  size_t ChunkOffset() const;  // of its header
  size_t PayloadOffset() const;
  size_t PayloadSize() const;
  const uint8_t* Payload() const;  // PayloadSize() bytes; null at the top level
  size_t Size() const { return size; }
  const SceneChunkError& Error() const { return error; }

 private:
  struct Level {
    size_t start;
    size_t end;
    size_t position;  // next byte to read, or next chunk header, inside the payload
    uint16_t id;
    bool holdsChunks;
  };
  SceneChunkResult Fail(SceneChunkResult result, size_t offset, const std::string& what);

  const uint8_t* data;
  size_t size;
  size_t topPosition = 0;
  std::vector<Level> open;
  SceneChunkError error;
};

// Walks every chunk header of the buffer, depth first and without recursion, checking each as
// the reader does. kOk when the whole buffer is a sound tree of chunks.
SceneChunkResult CheckChunkTree(const uint8_t* data, size_t size, SceneChunkError& error);

// "0x0110".
std::string ChunkIdText(uint16_t id);

// Bytes as text, two lower-case hex digits each and nothing between: a payload as scene dump shows
// it.
std::string Hex(const std::vector<uint8_t>& bytes);
