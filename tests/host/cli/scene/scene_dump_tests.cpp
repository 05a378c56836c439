// What scene dump says of a DummyHelper's chunks that its Load reads nothing from (a field chunk
// that holds chunks, object data that holds raw bytes rather than chunks), and of a name with
// bytes that would cut or break its line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fennock/dummy_helper_ids.h"
#include "fennock_fixture.h"
#include "run_program.h"
#include "scene/scene_file_chunks.h"
#include "temp_files.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {
// A chunk whose payload is `inner`, marked as holding chunks.
Bytes ContainerChunk(uint16_t id, const Bytes& inner) {
  Bytes chunk = LeafChunk(id, inner);
  SetChunkLengthField(chunk, 0, ChunkLengthField(chunk, 0) | kChunkHoldsChunks);
  return chunk;
}

Bytes HelperScene(const Bytes& objectData, const std::string& name = "Odd") {
  return SceneWithObject(name, HELPER_CLASS_ID,
                         Class_ID(kDummyHelperClassIdA, kDummyHelperClassIdB), objectData);
}
}  // namespace

TEST(SceneDump, NamesTheChunksAHelpersLoadReadsNothingFrom) {
  TempFolder folder;
  const Bytes edgeAsChunks =
      ContainerChunk(kDummyChunkEdgeLength, LeafChunk(0x0001, BytesOf(25.0f)));
  Bytes rawData = HelperScene(BytesOf(25.0f));
  const size_t data = FindChunk(rawData, kNodeObjectDataChunk);
  SetChunkLengthField(rawData, data, ChunkLengthField(rawData, data) & ~kChunkHoldsChunks);
  struct Row {
    const char* what;
    Bytes scene;
    std::string shown;
    std::string notShown;
  };
  const Row rows[] = {
      {"a field chunk of chunks", HelperScene(edgeAsChunks),
       "chunk 0x0110  length 16  payload 01000a0000000000c841  edgeLength: holds chunks, not the "
       "field, which keeps its value\n",
       "edgeLength 0"},
      {"object data of raw bytes", rawData,
       "  object data: 4 raw bytes, no chunks: the object loads none of its fields\n", "chunk 0x"},
      {"a name with a line break, a NUL, a quote and UTF-8",
       HelperScene(Bytes(), std::string("two\nlines\0and \"\xC3\xA9\xFF\"", 19)),
       "node \"two\\x0Alines\\x00and \\\"\xC3\xA9\\xFF\\\"\"  class", "lines\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string path =
        folder.Write("odd.scene", std::string(row.scene.begin(), row.scene.end()));
    ProgramRun dump = RunProgram("plughost.exe scene dump " + Quoted(path));
    ASSERT_EQ(dump.exitCode, 0) << dump.errors;
    EXPECT_THAT(dump.output, HasSubstr(row.shown));
    EXPECT_THAT(dump.output, Not(HasSubstr(row.notShown)));
  }
}
