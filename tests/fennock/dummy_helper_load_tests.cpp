// DummyHelper's Load: chunks in any order or missing, unknown ids skipped, short and long
// chunks, and a failing CloseChunk passed on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fennock/dummy_helper_ids.h"
#include "fennock_fixture.h"
#include "hostsdk/scene_io.h"
#include "scene/scene_chunks.h"

using ::testing::ElementsAre;

namespace {
// Adds nothing to the fixture; it gives these tests a suite name of their own.
class DummyHelperLoadTest : public FennockTest {};

// The tripod flag, axis length and object type differ from a new object's values, so the rows that
// leave out their chunks can tell a kept value from a loaded one. The floats are exact in binary
// and can be compared with ==.
const HelperFields kStored = {0, 0, 12.5f, 7.5f, Point3(1.0f, 0.25f, 0.0f), 1};

// This and the next five functions each build the chunk of one field from kStored, so a test can
// reorder, omit or replace chunks singly.
Bytes Box() {
  return LeafChunk(kDummyChunkShowBoundingObject, BytesOf(kStored.showBoundingObject));
}
Bytes Tripod() { return LeafChunk(kDummyChunkShowAxisTripod, BytesOf(kStored.showAxisTripod)); }
Bytes Edge() { return LeafChunk(kDummyChunkEdgeLength, BytesOf(kStored.edgeLength)); }
Bytes Axis() { return LeafChunk(kDummyChunkAxisLength, BytesOf(kStored.axisLength)); }
Bytes Color() { return LeafChunk(kDummyChunkObjectColor, BytesOf(kStored.objectColor)); }
Bytes Type() { return LeafChunk(kDummyChunkObjectType, BytesOf(kStored.objectType)); }

// Changes its own copy, so kStored and the initial fields stay intact for other rows. A plain
// function pointer accepts only lambdas without captures.
HelperFields With(HelperFields fields, void (*change)(HelperFields&)) {
  change(fields);
  return fields;
}

// An ILoad over a list of chunks that records what the object asks and can make CloseChunk fail.
class ScriptedLoad : public ILoad {
 public:
  // The chunks are copied into the object, so temporaries may be passed. A failingClose of 0
  // matches no close that follows an open, because next is at least 1 by then.
  ScriptedLoad(const std::vector<Bytes>& chunkList, int failingClose, IOResult closeFailure)
      : chunks(chunkList), failAt(failingClose), failure(closeFailure) {}
  // The call is logged before the end is tested, so the last one, answered with IO_END, is in the
  // list too.
  IOResult OpenChunk() override {
    calls.push_back("OpenChunk");
    if (next >= chunks.size()) return IO_END;
    open = &chunks[next++];
    readAt = kChunkHeaderSize;
    return IO_OK;
  }
  // The id is the first two header bytes, low byte first: 30 01 gives 0x0130. This call is not
  // logged, so a test does not depend on how often Load asks for the id.
  USHORT CurChunkID() override { return open ? (USHORT)((*open)[0] | (*open)[1] << 8) : 0; }
  IOResult CloseChunk() override {
    calls.push_back("CloseChunk");
    open = nullptr;
    // OpenChunk has already advanced next, which makes it the number, from 1, of the chunk being
    // closed.
    return (int)next == failAt ? failure : IO_OK;
  }
  // Stops at the end of the open chunk. Asked for 4 bytes of a two-byte chunk, it writes 2 into
  // the buffer, reports 2 and returns IO_ERROR, so the caller's buffer is then partly overwritten.
  IOResult Read(void* buffer, ULONG byteCount, ULONG* read) override {
    calls.push_back("Read " + std::to_string(byteCount));
    ULONG count = 0;
    while (open && count < byteCount && readAt < open->size())
      static_cast<uint8_t*>(buffer)[count++] = (*open)[readAt++];
    if (read) *read = count;
    return count == byteCount ? IO_OK : IO_ERROR;
  }

  std::vector<std::string> calls;

 private:
  std::vector<Bytes> chunks;
  int failAt;  // the CloseChunk of this chunk (from 1) fails
  IOResult failure;
  size_t next = 0;
  // Points into chunks, which is not changed after construction, so the pointer stays valid until
  // CloseChunk clears it.
  const Bytes* open = nullptr;
  // Offset in the whole chunk, header included.
  size_t readAt = 0;
};
}  // namespace

TEST_F(DummyHelperLoadTest, EachFieldTakesItsChunkWhereverItStandsAndKeepsItsValueWithout) {
  const HelperFields initial = InitialFields();
  struct Row {
    const char* what;
    Bytes chunks;
    HelperFields expected;
  };
  // In the two rows with short chunks the field stays as it was, and the chunks after it still
  // load.
  const Row rows[] = {
      {"no chunks", {}, initial},
      {"all six in order", Join({Box(), Tripod(), Edge(), Axis(), Color(), Type()}), kStored},
      {"all six backwards", Join({Type(), Color(), Axis(), Edge(), Tripod(), Box()}), kStored},
      {"without the object type", Join({Box(), Tripod(), Edge(), Axis(), Color()}),
       With(kStored, [](HelperFields& f) { f.objectType = 0; })},
      {"without the tripod", Join({Box(), Edge(), Axis(), Color(), Type()}),
       With(kStored, [](HelperFields& f) { f.showAxisTripod = 1; })},
      {"without the axis length", Join({Box(), Tripod(), Edge(), Color(), Type()}),
       With(kStored, [](HelperFields& f) { f.axisLength = 20.0f; })},
      {"an unknown chunk between known ones",
       Join({Box(), Tripod(), LeafChunk(0x0102, {9, 9, 9, 9}), Edge(), Axis(), Color(), Type()}),
       kStored},
      {"an object type of 2", LeafChunk(kDummyChunkObjectType, BytesOf(2)),
       With(initial, [](HelperFields& f) { f.objectType = 2; })},
      {"an edge length chunk of two bytes",
       Join({Box(), Tripod(), LeafChunk(kDummyChunkEdgeLength, {0x48, 0x41}), Axis(), Color(),
             Type()}),
       With(kStored, [](HelperFields& f) { f.edgeLength = 0.0f; })},
      {"a colour chunk of two floats",
       Join({LeafChunk(kDummyChunkObjectColor, Join({BytesOf(1.0f), BytesOf(1.0f)})), Type()}),
       With(initial, [](HelperFields& f) { f.objectType = 1; })},
      {"an edge length chunk longer than the field",
       Join({LeafChunk(kDummyChunkEdgeLength, Join({BytesOf(12.5f), BytesOf(99.0f)})), Type()}),
       With(initial,
            [](HelperFields& f) {
              // Only the first float is taken; the 99 is left unread, and the object type chunk
              // behind it is still found.
              f.edgeLength = 12.5f;
              f.objectType = 1;
            })},
  };
  for (const Row& row : rows) {
    // A new object for each row, so no value carries over from the row before.
    Object* helper = NewHelper(TRUE);
    EXPECT_EQ(Load(helper, row.chunks), IO_OK) << row.what;
    EXPECT_EQ(Fields(helper), row.expected) << row.what;
  }
}

// The edge length keeps the value it had, rather than taking two bytes from the file and two of
// its own (pinned here: the mend of a short chunk).
TEST_F(DummyHelperLoadTest, AShortChunkKeepsItsField) {
  Object* helper = NewHelper(TRUE);
  // A first load sets 12.5, stored as 00 00 48 41. Putting 80 3F over its first two bytes would
  // give about 12.5155, so the exact comparison notices a partial overwrite.
  ASSERT_EQ(Load(helper, Edge()), IO_OK);
  ASSERT_EQ(Load(helper, LeafChunk(kDummyChunkEdgeLength, {0x80, 0x3F})), IO_OK);
  EXPECT_EQ(Fields(helper).edgeLength, 12.5f);
}

TEST_F(DummyHelperLoadTest, ReadsExactlyEachFieldsSizeAndClosesEveryChunk) {
  // The unknown chunk is opened and closed with no Read between; the colour is read as 12 bytes in
  // one call.
  ScriptedLoad load({Box(), LeafChunk(0x0102, {1}), Color(), Type()}, 0, IO_OK);
  EXPECT_EQ(NewHelper(TRUE)->Load(&load), IO_OK);
  EXPECT_THAT(load.calls, ElementsAre("OpenChunk", "Read 4", "CloseChunk", "OpenChunk",
                                      "CloseChunk", "OpenChunk", "Read 12", "CloseChunk",
                                      "OpenChunk", "Read 4", "CloseChunk", "OpenChunk"));
}

TEST_F(DummyHelperLoadTest, AFailingCloseChunkIsPassedOnAtOnce) {
  // The second close fails, so the edge chunk must stay unopened.
  ScriptedLoad load({Box(), Tripod(), Edge()}, 2, IO_ERROR);
  Object* helper = NewHelper(TRUE);
  EXPECT_EQ(helper->Load(&load), IO_ERROR);
  EXPECT_THAT(load.calls,
              ElementsAre("OpenChunk", "Read 4", "CloseChunk", "OpenChunk", "Read 4", "CloseChunk"))
      << "no chunk is opened after the failure";
  // A result other than IO_ERROR, so a Load that turned each failure into IO_ERROR would not pass.
  ScriptedLoad other({Box()}, 1, (IOResult)7);
  EXPECT_EQ(NewHelper(TRUE)->Load(&other), 7) << "the result as CloseChunk gave it";
}
