/*
 * Writes and reads nested chunks in a byte buffer, with a stack of open levels on both sides. The
 * writer appends a header with an empty length, lets payload or inner chunks follow, and fills the
 * length in when the chunk ends; its first failure stops all later writing. The reader checks a
 * header before it pushes a level, and moves the surrounding level forward only when the inner
 * chunk is closed. Levels hold offsets from the start of the buffer, and error texts name those
 * offsets. The tree check drives the same reader over a whole buffer, so both apply the same
 * rules.
 */
#include "scene/scene_chunks.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {
// Joins single bytes, so neither alignment nor the processor's byte order matters: 10 01 gives
// 0x0110.
uint16_t ReadU16(const uint8_t* at) { return (uint16_t)(at[0] | at[1] << 8); }

uint32_t ReadU32(const uint8_t* at) {
  // Each byte is widened to unsigned first, because a top byte of 0x80 or more shifted by 24 would
  // not fit a signed int, and that is where the kChunkHoldsChunks bit lies.
  return (uint32_t)at[0] | (uint32_t)at[1] << 8 | (uint32_t)at[2] << 16 | (uint32_t)at[3] << 24;
}

void PutU32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; i++) at[i] = (uint8_t)(value >> (8 * i));
}

std::string Number(size_t value) { return std::to_string((unsigned long long)value); }
}  // namespace

std::string ChunkIdText(uint16_t id) {
  char text[8];
  // Two characters, four digits and the closing zero take 7 of the 8 bytes.
  snprintf(text, sizeof(text), "0x%04X", (unsigned)id);
  return text;
}

std::string SceneChunkError::Message() const { return "offset " + Number(offset) + ": " + what; }

SceneChunkResult SceneChunkWriter::Fail(SceneChunkResult result, size_t offset,
                                        const std::string& what) {
  // Kept for good: BeginChunk, Write and EndChunk test it first, so callers may ignore single
  // results and ask Result() once at the end.
  failure = result;
  error.offset = offset;
  error.what = what;
  return result;
}

SceneChunkResult SceneChunkWriter::BeginChunk(uint16_t id) {
  if (failure != SceneChunkResult::kOk) return failure;
  if (!open.empty() && open.back().holdsData)
    return Fail(SceneChunkResult::kDataBesideChunks, open.back().start,
                "chunk " + ChunkIdText(id) + " begun inside chunk " + ChunkIdText(open.back().id) +
                    ", which already holds raw bytes");
  // An offset rather than a pointer, since the buffer may move as it grows.
  const size_t start = bytes.size();
  // The id goes low byte first; the four length bytes stay 0 until EndChunk knows the length.
  const uint8_t header[kChunkHeaderSize] = {(uint8_t)(id & 0xFF), (uint8_t)(id >> 8), 0, 0, 0, 0};
  try {
    open.push_back(Level{start, id, false, false});
    bytes.insert(bytes.end(), header, header + kChunkHeaderSize);
  } catch (const std::bad_alloc&) {
    return Fail(SceneChunkResult::kOutOfMemory, start, "no memory for the file");  // for good
  }
  // The chunk just begun is the last level, so its parent is the one before it. From now on the
  // parent takes no raw bytes.
  if (open.size() > 1) open[open.size() - 2].holdsChunks = true;
  return SceneChunkResult::kOk;
}

SceneChunkResult SceneChunkWriter::Write(const void* data, size_t byteCount) {
  if (failure != SceneChunkResult::kOk) return failure;
  if (open.empty())
    return Fail(SceneChunkResult::kNothingOpen, bytes.size(), "bytes written outside any chunk");
  Level& chunk = open.back();
  // An empty write leaves the chunk undecided: it may still take either raw bytes or chunks, and a
  // null pointer is accepted.
  if (byteCount == 0) return SceneChunkResult::kOk;
  if (chunk.holdsChunks)
    return Fail(SceneChunkResult::kDataBesideChunks, chunk.start,
                "raw bytes written into chunk " + ChunkIdText(chunk.id) + ", which holds chunks");
  if (!data) return Fail(SceneChunkResult::kNothingOpen, chunk.start, "bytes written from null");
  // The first test keeps the subtraction in the second from wrapping, and subtracting avoids a sum
  // that could overflow. The bytes since chunk.start include the header, as the length field does.
  if (byteCount > kMaxChunkLength || bytes.size() - chunk.start > kMaxChunkLength - byteCount)
    return Fail(
        SceneChunkResult::kTooLong, chunk.start,
        "chunk " + ChunkIdText(chunk.id) + " grows past " + Number(kMaxChunkLength) + " bytes");
  try {
    const uint8_t* from = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), from, from + byteCount);
  } catch (const std::bad_alloc&) {
    return Fail(SceneChunkResult::kOutOfMemory, chunk.start, "no memory for the file");
  }
  chunk.holdsData = true;
  return SceneChunkResult::kOk;
}

SceneChunkResult SceneChunkWriter::EndChunk() {
  if (failure != SceneChunkResult::kOk) return failure;
  if (open.empty())
    return Fail(SceneChunkResult::kNothingOpen, bytes.size(), "a chunk ended that was not begun");
  Level chunk = open.back();
  size_t length = bytes.size() - chunk.start;
  // Nested chunks are each within the limit but may add up past it.
  if (length > kMaxChunkLength)
    return Fail(SceneChunkResult::kTooLong, chunk.start,
                "chunk " + ChunkIdText(chunk.id) + " of " + Number(length) +
                    " bytes is longer than " + Number(kMaxChunkLength));
  // A chunk around one inner chunk with 4 payload bytes has length 6 + 10 = 16 and stores
  // 0x80000010. A chunk that received nothing stores 6 without the top bit.
  PutU32(&bytes[chunk.start + 2], (uint32_t)length | (chunk.holdsChunks ? kChunkHoldsChunks : 0));
  open.pop_back();
  return SceneChunkResult::kOk;
}

SceneChunkReader::SceneChunkReader(const uint8_t* buffer, size_t byteCount)
    : data(buffer), size(buffer ? byteCount : 0) {}

SceneChunkResult SceneChunkReader::Fail(SceneChunkResult result, size_t offset,
                                        const std::string& what) {
  error.offset = offset;
  error.what = what;
  return result;
}

SceneChunkResult SceneChunkReader::OpenChunk() {
  // This reference points into the level stack and may dangle once push_back has grown it, so it
  // is not used after a successful push. A failed open leaves the position where it was.
  size_t& position = open.empty() ? topPosition : open.back().position;
  const size_t parentEnd = open.empty() ? size : open.back().end;
  // In a raw chunk the position counts bytes already read, so no header may be looked for there.
  if (!open.empty() && !open.back().holdsChunks) return SceneChunkResult::kEnd;
  if (position >= parentEnd) return SceneChunkResult::kEnd;

  const size_t left = parentEnd - position;
  if (left < kChunkHeaderSize) {
    // Tells a file that was cut short from a parent with too little room. At the top level both
    // remainders are equal, so the message below it can rely on an open parent.
    if (size - position < kChunkHeaderSize)
      return Fail(SceneChunkResult::kHeaderCut, position,
                  "the file ends " + Number(size - position) + " bytes into a chunk header");
    return Fail(SceneChunkResult::kHeaderPastParent, position,
                "only " + Number(left) + " bytes are left in chunk " + ChunkIdText(open.back().id) +
                    " at offset " + Number(open.back().start) + ", too few for a chunk header");
  }
  const uint16_t id = ReadU16(data + position);
  const uint32_t lengthField = ReadU32(data + position + 2);
  const size_t length = lengthField & kMaxChunkLength;
  const bool holdsChunks = (lengthField & kChunkHoldsChunks) != 0;
  // A length below 6 would make the payload size wrap below zero, and a length of 0 would keep the
  // walk on the same header forever.
  if (length < kChunkHeaderSize)
    return Fail(SceneChunkResult::kLengthBelowHeader, position,
                "chunk " + ChunkIdText(id) + " has length " + Number(length) +
                    ", less than its 6-byte header");
  // Compared with the bytes that remain, so no sum can overflow. At the top level this is also the
  // parent's limit, so the next check fails only inside an open chunk.
  if (length > size - position)
    return Fail(SceneChunkResult::kPastEnd, position,
                "chunk " + ChunkIdText(id) + " of " + Number(length) +
                    " bytes runs past the end of the file at " + Number(size) +
                    " (the file is cut short or the length is wrong)");
  if (length > left)
    return Fail(SceneChunkResult::kPastParent, position,
                "chunk " + ChunkIdText(id) + " of " + Number(length) +
                    " bytes runs past the end of chunk " + ChunkIdText(open.back().id) +
                    " at offset " + Number(open.back().start) + ", which ends at " +
                    Number(parentEnd));
  try {
    open.push_back(
        Level{position, position + length, position + kChunkHeaderSize, id, holdsChunks});
  } catch (const std::bad_alloc&) {
    return Fail(SceneChunkResult::kOutOfMemory, position, "chunks nest too deep for the memory");
  }
  return SceneChunkResult::kOk;
}

SceneChunkResult SceneChunkReader::CloseChunk() {
  if (open.empty())
    return Fail(SceneChunkResult::kNothingOpen, topPosition, "a chunk closed that was not open");
  // The parent continues at the end of the closed chunk, however much of it was read; this is how
  // callers skip chunks they do not know.
  const size_t end = open.back().end;
  open.pop_back();
  if (open.empty())
    topPosition = end;
  else
    open.back().position = end;
  return SceneChunkResult::kOk;
}

size_t SceneChunkReader::Read(void* buffer, size_t byteCount) {
  if (open.empty() || open.back().holdsChunks || !buffer) return 0;
  Level& chunk = open.back();
  size_t left = chunk.end - chunk.position;
  // A 10-byte payload read 8 bytes at a time gives 8, then 2, then 0.
  size_t count = byteCount < left ? byteCount : left;
  if (count > 0) memcpy(buffer, data + chunk.position, count);
  chunk.position += count;
  return count;
}

// A chunk may itself have id 0, so Depth() is what tells the top level apart.
uint16_t SceneChunkReader::ChunkId() const { return open.empty() ? 0 : open.back().id; }
bool SceneChunkReader::HoldsChunks() const { return open.empty() || open.back().holdsChunks; }
size_t SceneChunkReader::ChunkOffset() const { return open.empty() ? 0 : open.back().start; }

size_t SceneChunkReader::PayloadOffset() const {
  return open.empty() ? 0 : open.back().start + kChunkHeaderSize;
}

size_t SceneChunkReader::PayloadSize() const {
  // Cannot wrap, because OpenChunk admits no length below the header size.
  return open.empty() ? 0 : open.back().end - open.back().start - kChunkHeaderSize;
}

const uint8_t* SceneChunkReader::Payload() const {
  return open.empty() ? nullptr : data + open.back().start + kChunkHeaderSize;
}

SceneChunkResult CheckChunkTree(const uint8_t* data, size_t size, SceneChunkError& error) {
  // For a chunk A around a raw chunk B the walk opens A and B, gets kEnd in B and closes it, gets
  // kEnd in A and closes it, then ends with kEnd at depth 0. An empty buffer passes as well.
  SceneChunkReader reader(data, size);
  for (;;) {
    SceneChunkResult result = reader.OpenChunk();
    if (result == SceneChunkResult::kOk) continue;  // step into it; a raw chunk answers kEnd
    if (result != SceneChunkResult::kEnd) {
      error = reader.Error();
      return result;
    }
    if (reader.Depth() == 0) return SceneChunkResult::kOk;
    reader.CloseChunk();
  }
}

std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (uint8_t byte : bytes) {
    // The high half comes first: 0x0A gives "0a".
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text;
}
