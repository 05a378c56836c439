// The chunk container of scene files: what the writer lays down, and how the reader checks every
// header before it trusts it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/scene_chunks.h"
#include "scene_bytes.h"

using ::testing::HasSubstr;

namespace {
// The bytes 0x0A and 0x00 differ, so this id also shows the byte order: it is stored low byte
// first, as 00 0A.
const uint16_t kOuter = 0x0A00;
const uint16_t kFirst = 0x0001;
const uint16_t kSecond = 0x0002;

// kOuter holding kFirst with "ab" and an empty kSecond.
Bytes SmallTree() {
  SceneChunkWriter writer;
  writer.BeginChunk(kOuter);
  writer.BeginChunk(kFirst);
  writer.Write("ab", 2);
  writer.EndChunk();
  writer.BeginChunk(kSecond);
  writer.EndChunk();
  // Closing kOuter gives the result for the whole sequence, and a depth of 0 shows that each begin
  // had its end.
  EXPECT_EQ(writer.EndChunk(), SceneChunkResult::kOk);
  EXPECT_EQ(writer.Depth(), 0);
  return writer.Bytes();
}
}  // namespace

// A header is six bytes: two for the id and four for the length. kOuter's length is 6 + 8 + 6 =
// 20, or 0x14, and with the top bit set the field reads 0x80000014. The chunks of raw bytes keep
// that bit clear.
TEST(SceneChunks, LengthsCountTheHeaderAndTheTopBitMarksChunksOfChunks) {
  // clang-format off
  const Bytes expected = {
      0x00, 0x0A, 0x14, 0x00, 0x00, 0x80,              // kOuter, 20 bytes, holds chunks
      0x01, 0x00, 0x08, 0x00, 0x00, 0x00, 'a', 'b',    // kFirst, 8 bytes
      0x02, 0x00, 0x06, 0x00, 0x00, 0x00};             // kSecond, header only
  // clang-format on
  EXPECT_EQ(Hex(SmallTree()), Hex(expected));
}

TEST(SceneChunks, TheReaderWalksTheTreeAndReadsNoFurtherThanEachChunk) {
  Bytes bytes = SmallTree();
  SceneChunkReader reader(bytes.data(), bytes.size());
  ASSERT_EQ(reader.OpenChunk(), SceneChunkResult::kOk);
  EXPECT_EQ(reader.ChunkId(), kOuter);
  EXPECT_TRUE(reader.HoldsChunks());
  char text[8] = {};
  // The refused read must not move the position, or the OpenChunk after it would miss kFirst.
  EXPECT_EQ(reader.Read(text, 4), 0u) << "a chunk of chunks has no raw bytes";
  ASSERT_EQ(reader.OpenChunk(), SceneChunkResult::kOk);
  EXPECT_EQ(reader.ChunkId(), kFirst);
  EXPECT_EQ(reader.PayloadSize(), 2u);
  // Asking for a chunk inside raw bytes is answered with kEnd and does no harm: both payload bytes
  // can still be read afterwards.
  EXPECT_EQ(reader.OpenChunk(), SceneChunkResult::kEnd) << "raw bytes hold no chunks";
  EXPECT_EQ(reader.Read(text, 1), 1u);
  // The payload has two bytes and one is already taken, so a request for seven yields one. The
  // zeroed array supplies the terminator that the string comparison needs.
  EXPECT_EQ(reader.Read(text + 1, 7), 1u) << "only what is left of the payload";
  EXPECT_EQ(reader.Read(text, 7), 0u);
  EXPECT_STREQ(text, "ab");
  EXPECT_EQ(reader.CloseChunk(), SceneChunkResult::kOk);
  ASSERT_EQ(reader.OpenChunk(), SceneChunkResult::kOk);
  EXPECT_EQ(reader.ChunkId(), kSecond);
  // Offsets count from the start of the buffer: 6 bytes of kOuter's header plus the 8 bytes of
  // kFirst.
  EXPECT_EQ(reader.ChunkOffset(), 14u);
  EXPECT_EQ(reader.CloseChunk(), SceneChunkResult::kOk);
  // kEnd here means the end of kOuter's payload, with kOuter still open. After closing it, the
  // same answer means the end of the buffer, and one more close has nothing to act on.
  EXPECT_EQ(reader.OpenChunk(), SceneChunkResult::kEnd);
  EXPECT_EQ(reader.CloseChunk(), SceneChunkResult::kOk);
  EXPECT_EQ(reader.OpenChunk(), SceneChunkResult::kEnd);
  EXPECT_EQ(reader.CloseChunk(), SceneChunkResult::kNothingOpen);
}

TEST(SceneChunks, ClosingAChunkSkipsWhatWasNotRead) {
  Bytes bytes = SmallTree();
  SceneChunkReader reader(bytes.data(), bytes.size());
  reader.OpenChunk();
  reader.OpenChunk();  // kFirst, left unread
  // Closing jumps to the end of the chunk by its length, here offset 14. Were the position left at
  // the unread "ab", the next header would be read from those bytes.
  reader.CloseChunk();
  ASSERT_EQ(reader.OpenChunk(), SceneChunkResult::kOk);
  EXPECT_EQ(reader.ChunkId(), kSecond);
}

TEST(SceneChunks, TheWriterRefusesWhatTheFormatCannotHold) {
  struct Row {
    const char* what;
    // The lambdas capture nothing, so they convert to plain function pointers. They drop the
    // results of their calls, and the failure is taken from the writer afterwards.
    void (*steps)(SceneChunkWriter&);
    SceneChunkResult expected;
  };
  const Row rows[] = {
      {"bytes outside any chunk", [](SceneChunkWriter& w) { w.Write("x", 1); },
       SceneChunkResult::kNothingOpen},
      {"an end without a begin", [](SceneChunkWriter& w) { w.EndChunk(); },
       SceneChunkResult::kNothingOpen},
      {"a chunk after raw bytes",
       [](SceneChunkWriter& w) {
         w.BeginChunk(1);
         w.Write("x", 1);
         w.BeginChunk(2);
       },
       SceneChunkResult::kDataBesideChunks},
      {"raw bytes after a chunk",
       [](SceneChunkWriter& w) {
         w.BeginChunk(1);
         w.BeginChunk(2);
         w.EndChunk();
         w.Write("x", 1);
       },
       SceneChunkResult::kDataBesideChunks},
  };
  for (const Row& row : rows) {
    SceneChunkWriter writer;
    row.steps(writer);
    EXPECT_EQ(writer.Result(), row.expected) << row.what;
    // Beginning a chunk is legal on a fresh writer, so an error here shows that the first failure
    // sticks. A caller can therefore make a run of calls and check once at the end.
    EXPECT_EQ(writer.BeginChunk(3), row.expected) << row.what << ": later calls give the failure";
  }
}

// Every header is checked against the chunk around it and the end of the buffer before the
// reader takes it; the failure names the offset of the header at fault.
TEST(SceneChunks, BrokenHeadersAreRefusedWithTheirOffset) {
  const Bytes leaf = LeafChunk(kFirst, {1, 2});  // 8 bytes
  // The length is taken as given and not worked out from the contents, so that a row can make it
  // disagree with them. The true length would be 6 plus the size of what is inside.
  auto outer = [](uint32_t length, const Bytes& inside) {
    Bytes header = {0x00, 0x0A};
    Bytes field = BytesOf(length | kChunkHoldsChunks);
    return Join({header, field, inside});
  };
  struct Row {
    const char* what;
    Bytes bytes;
    SceneChunkResult expected;
    size_t offset;
    const char* message;
  };
  // Spare bytes at the end decide which check fails. In the child past its parent, the outer chunk
  // ends at 12 and the child runs from 6 to 14; eight more bytes make the file 22 long, so only
  // the parent is overrun. A child of 30 bytes at offset 6 overruns both a parent and a file
  // ending at 14, and the file's end is what gets reported.
  const Row rows[] = {
      {"a header cut by the end", Join({leaf, Bytes{1, 0, 8}}), SceneChunkResult::kHeaderCut, 8,
       "the file ends 3 bytes into a chunk header"},
      {"a length of zero", outer(14, Join({Bytes{1, 0, 0, 0, 0, 0}, Bytes(2, 0)})),
       SceneChunkResult::kLengthBelowHeader, 6, "length 0, less than its 6-byte header"},
      {"a length below the header", outer(14, Join({Bytes{1, 0, 5, 0, 0, 0}, Bytes(2, 0)})),
       SceneChunkResult::kLengthBelowHeader, 6, "length 5"},
      {"a child past its parent's end", Join({outer(12, Join({leaf})), Bytes(8, 0)}),
       SceneChunkResult::kPastParent, 6, "runs past the end of chunk 0x0A00 at offset 0"},
      {"a child past the file's end", outer(14, Join({Bytes{1, 0, 30, 0, 0, 0}, Bytes(2, 0)})),
       SceneChunkResult::kPastEnd, 6,
       "chunk 0x0001 of 30 bytes runs past the end of the file at 14"},
      {"a top-level chunk past the file's end", Bytes{1, 0, 9, 0, 0, 0, 7},
       SceneChunkResult::kPastEnd, 0, "chunk 0x0001 of 9 bytes runs past the end of the file"},
      {"too little left in the parent for a header", Join({outer(9, Bytes{1, 0, 6}), Bytes(6, 0)}),
       SceneChunkResult::kHeaderPastParent, 6, "only 3 bytes are left in chunk 0x0A00"},
  };
  for (const Row& row : rows) {
    SceneChunkError error;
    EXPECT_EQ(CheckChunkTree(row.bytes.data(), row.bytes.size(), error), row.expected) << row.what;
    EXPECT_EQ(error.offset, row.offset) << row.what;
    EXPECT_THAT(error.Message(), HasSubstr("offset " + std::to_string(row.offset) + ": "))
        << row.what;
    EXPECT_THAT(error.Message(), HasSubstr(row.message)) << row.what;
  }
}

TEST(SceneChunks, AnyDepthOfNestingIsWrittenAndCheckedWithoutRecursion) {
  // A reader or writer that called itself for each level would need 100000 nested calls. The ids
  // wrap round after 65535, which does no harm, as they need not be unique.
  const int depth = 100000;
  SceneChunkWriter writer;
  for (int i = 0; i < depth; i++) writer.BeginChunk((uint16_t)i);
  writer.Write("end", 3);
  for (int i = 0; i < depth; i++) writer.EndChunk();
  ASSERT_EQ(writer.Result(), SceneChunkResult::kOk);
  const Bytes& bytes = writer.Bytes();
  // Each level costs one six-byte header, and only the innermost holds data: 600003 bytes in all.
  EXPECT_EQ(bytes.size(), (size_t)depth * kChunkHeaderSize + 3);
  SceneChunkError error;
  EXPECT_EQ(CheckChunkTree(bytes.data(), bytes.size(), error), SceneChunkResult::kOk)
      << error.Message();
}

TEST(SceneChunks, NullOrEmptyBuffersHoldNoChunk) {
  // The size claims 100 bytes behind a null pointer, so the reader must look at the pointer before
  // it relies on the size.
  SceneChunkReader reader(nullptr, 100);
  EXPECT_EQ(reader.OpenChunk(), SceneChunkResult::kEnd) << "a null buffer is read as empty";
  SceneChunkError error;
  // A buffer without chunks is a sound tree, because the check concerns form only. A scene file of
  // no bytes is still refused by the scene loader.
  EXPECT_EQ(CheckChunkTree(nullptr, 0, error), SceneChunkResult::kOk);
}
