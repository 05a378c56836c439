// plughost scene: helpers added, copied and dumped through the real fennock.dlo, meshes imported,
// and broken scene files refused with the file left as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "fennock/dummy_helper_ids.h"
#include "fennock_fixture.h"
#include "run_program.h"
#include "scene/scene_file_chunks.h"
#include "scene_bytes.h"
#include "temp_files.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {
// The six chunks of a sphere of edge 12.5 in red, as the JSON dump lists them.
const char* const kRedSphereChunks =
    "\"chunks\": [{\"id\": 256, \"payload\": \"01000000\"}, {\"id\": 257, \"payload\": "
    "\"01000000\"}, {\"id\": 272, \"payload\": \"00004841\"}, {\"id\": 273, \"payload\": "
    "\"0000a041\"}, {\"id\": 288, \"payload\": \"0000803f0000000000000000\"}, {\"id\": 304, "
    "\"payload\": \"01000000\"}]";

// Commands run one process at a time on a single scene file, so whatever one command hands to the
// next has to survive saving and loading.
class SceneCliTest : public ::testing::Test {
 protected:
  ProgramRun Scene(const std::string& arguments) {
    return RunProgram("plughost.exe scene " + arguments);
  }
  std::string Dump(const std::string& scene) {
    // The dump goes through a file, d.json, which the next call overwrites; the tests work on the
    // returned text.
    ProgramRun run = Scene("dump " + Quoted(scene) + " --json " + Quoted(folder.File("d.json")));
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    return ReadTextFile(folder.File("d.json"));
  }
  // The text must start as given and its first line end must be its last character. On an empty
  // text the second check would pass, both sides being npos, so the start has to be non-empty.
  void ExpectOneLine(const ProgramRun& run, const std::string& start) {
    EXPECT_THAT(run.errors, StartsWith(start));
    EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "one line: " << run.errors;
  }

  TempFolder folder;
  // Declared after folder because its path comes from it; members are initialised in the order of
  // declaration.
  const std::string scene = folder.File("s.scene");
};
}  // namespace

TEST_F(SceneCliTest, AnAddedSphereIsDumpedAsItsSixChunks) {
  ProgramRun added = Scene("add-dummy " + Quoted(scene) + " --size 12.5 --sphere --color 1,0,0");
  ASSERT_EQ(added.exitCode, 0) << added.errors;
  EXPECT_EQ(added.output, "Dummy01\n");
  std::string json = Dump(scene);
  EXPECT_THAT(json, StartsWith("{\"nodes\": [{\"name\": \"Dummy01\", \"class\": \"DummyHelper\", "
                               "\"position\": [0, 0, 0], \"transform\": [[1, 0, 0], [0, 1, 0], "
                               "[0, 0, 1], [0, 0, 0]], \"selected\": false, \"frozen\": false, "));
  // The closing brackets are part of the match: they show that no seventh chunk follows and that
  // the scene has no further node.
  EXPECT_THAT(json, HasSubstr(std::string(kRedSphereChunks) + "}]}"));

  ProgramRun dump = Scene("dump " + Quoted(scene));
  ASSERT_EQ(dump.exitCode, 0) << dump.errors;
  // The length counts the 6-byte header: 6 + 4 is 10 for the edge, and 6 + 12 is 18 for the three
  // floats of the colour. This dump writes chunk IDs in hex where the JSON has them in decimal, so
  // 0x0110 here is 272 there.
  EXPECT_THAT(dump.output,
              HasSubstr("chunk 0x0110  length 10  payload 00004841  edgeLength 12.5\n"));
  EXPECT_THAT(
      dump.output,
      HasSubstr("chunk 0x0120  length 18  payload 0000803f0000000000000000  objectColor 1 0 0\n"));
  EXPECT_THAT(dump.output,
              HasSubstr("chunk 0x0130  length 10  payload 01000000  objectType 1 (sphere)\n"));
}

TEST_F(SceneCliTest, EveryOptionSetsItsFieldAndNodesAreNumberedAsTheHostNumbersThem) {
  ASSERT_EQ(Scene("add-dummy " + Quoted(scene) +
                  " --name Marker --at 1,-2.5,3 --no-box --no-tripod "
                  "--axis 5")
                .exitCode,
            0);
  // A node with a name of its own uses up no number, so the first unnamed helper after Marker is
  // Dummy01.
  ASSERT_EQ(Scene("add-dummy " + Quoted(scene)).output, "Dummy01\n");
  ASSERT_EQ(Scene("add-dummy " + Quoted(scene)).output, "Dummy02\n");
  std::string json = Dump(scene);
  // Fields without an option show their defaults: edge length 0, grey 0.5 in each colour part, and
  // a cube as type 0. The position appears twice, by itself and as the last row of the transform.
  EXPECT_THAT(json,
              HasSubstr("{\"name\": \"Marker\", \"class\": \"DummyHelper\", \"position\": [1, "
                        "-2.5, 3], \"transform\": [[1, 0, 0], [0, 1, 0], [0, 0, 1], [1, -2.5, "
                        "3]], \"selected\": false, \"frozen\": false, \"chunks\": [{\"id\": "
                        "256, \"payload\": \"00000000\"}, {\"id\": 257, \"payload\": "
                        "\"00000000\"}, {\"id\": 272, \"payload\": \"00000000\"}, {\"id\": 273, "
                        "\"payload\": \"0000a040\"}, {\"id\": 288, \"payload\": "
                        "\"0000003f0000003f0000003f\"}, {\"id\": 304, \"payload\": "
                        "\"00000000\"}]}"));
  EXPECT_THAT(json, HasSubstr("{\"name\": \"Dummy02\""));
}

TEST_F(SceneCliTest, ACopyIsANewNodeWithAllTheSourcesFields) {
  ASSERT_EQ(Scene("add-dummy " + Quoted(scene) + " --size 12.5 --sphere --color 1,0,0 --at 4,5,6")
                .exitCode,
            0);
  // Without --name the copy takes the next free number after its source, Dummy02.
  ProgramRun copied = Scene("copy " + Quoted(scene) + " Dummy01");
  ASSERT_EQ(copied.exitCode, 0) << copied.errors;
  EXPECT_EQ(copied.output, "Dummy02\n");
  // This copies the copy, so a field lost in the first step would be missing here too.
  ASSERT_EQ(Scene("copy " + Quoted(scene) + " Dummy02 --name Twin").output, "Twin\n");
  std::string json = Dump(scene);
  // The copies stand exactly where the source stands, as copy adds no offset.
  for (const char* name : {"Dummy01", "Dummy02", "Twin"})
    EXPECT_THAT(json, HasSubstr(std::string("{\"name\": \"") + name +
                                "\", \"class\": \"DummyHelper\", \"position\": [4, 5, 6], "))
        << name;
  // Each search starts one character past the last match, so three finds mean three separate nodes
  // with the same six chunks.
  size_t first = json.find(kRedSphereChunks);
  ASSERT_NE(first, std::string::npos);
  size_t second = json.find(kRedSphereChunks, first + 1);
  ASSERT_NE(second, std::string::npos);
  EXPECT_NE(json.find(kRedSphereChunks, second + 1), std::string::npos);

  ProgramRun missing = Scene("copy " + Quoted(scene) + " Nobody");
  // The scene was read without trouble and just the name is unknown, so the exit code is 1; an
  // unreadable file gives 2.
  EXPECT_EQ(missing.exitCode, 1);
  ExpectOneLine(missing, "plughost: scene copy: no node named Nobody");
}

TEST_F(SceneCliTest, AnImportedMeshIsKeptAndCopiedLikeAnyNode) {
  const std::string obj = folder.Write("tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  ProgramRun imported = Scene("import " + Quoted(scene) + " " + Quoted(obj));
  ASSERT_EQ(imported.exitCode, 0) << imported.errors;
  // The node is named after the OBJ file without its extension.
  EXPECT_EQ(imported.output, "tri\n");
  ASSERT_EQ(Scene("add-dummy " + Quoted(scene)).exitCode, 0);
  // A name without digits gets 01 appended when it is copied. The helper added in between shows
  // that meshes and helpers live in one file, three nodes in all.
  ASSERT_EQ(Scene("copy " + Quoted(scene) + " tri").output, "tri01\n");
  ProgramRun dump = Scene("dump " + Quoted(scene));
  ASSERT_EQ(dump.exitCode, 0) << dump.errors;
  EXPECT_THAT(dump.output, HasSubstr("s.scene: 3 nodes\n"));
  EXPECT_THAT(dump.output, HasSubstr("node \"tri\"  class TriObject 0x00000010 (0x00000009, "
                                     "0x00000000)\n"));
  // A float takes 8 hex digits. The first 24 zeros are vertex 0; after the x of vertex 1 come 24
  // more, its y and z and the x of vertex 2. That makes 36 bytes, and with the header the length
  // of 42 checked below.
  const std::string vertices = std::string(24, '0') + "0000803f" + std::string(24, '0') +
                               "0000803f" + std::string(8, '0');  // (0, 0, 0), (1, 0, 0), (0, 1, 0)
  EXPECT_THAT(dump.output,
              HasSubstr("chunk 0x4D01  length 42  payload " + vertices + "  3 vertices\n"));
  EXPECT_THAT(dump.output, HasSubstr("node \"tri01\"  class TriObject"));
}

TEST_F(SceneCliTest, AFileCutAtAnyByteIsRefusedAndLeftAsItWas) {
  ASSERT_EQ(Scene("add-dummy " + Quoted(scene) + " --sphere").exitCode, 0);
  const Bytes sound = FileBytes(scene);
  // Every cut is refused in-process by the host tests; here a spread of them through plughost.
  for (size_t size : {(size_t)0, (size_t)1, (size_t)6, (size_t)7, sound.size() / 2,
                      sound.size() - 10, sound.size() - 1}) {
    // The sizes cover an empty file, a lone byte, exactly one 6-byte header, one byte more, and
    // cuts in the middle and near the end. The string is built from iterators because the data
    // contains zero bytes.
    const std::string cut =
        folder.Write("cut.scene", std::string(sound.begin(), sound.begin() + size));
    ProgramRun dump = Scene("dump " + Quoted(cut));
    EXPECT_EQ(dump.exitCode, 2) << "cut at " << size;
    ExpectOneLine(dump, "plughost: scene dump: " + cut + ": offset ");
    // An existing file of 0 bytes is refused as well, whereas add-dummy makes a new scene when no
    // file exists. Taking a cut file for a new scene would overwrite what is left of it.
    ProgramRun added = Scene("add-dummy " + Quoted(cut));
    EXPECT_EQ(added.exitCode, 2) << "cut at " << size;
    EXPECT_EQ(FileBytes(cut), Bytes(sound.begin(), sound.begin() + size)) << "cut at " << size;
  }
  // The control: the refusals above come from the cuts and not from the file they were made of.
  EXPECT_EQ(Scene("dump " + Quoted(scene)).exitCode, 0) << "the uncut file loads";
}

// Each row breaks a file of two helpers in one place. plughost refuses it, naming where, and
// leaves it byte for byte as it was: adding to what it could read would lose the rest. A file
// that is not sound is an unreadable input (exit 2); a sound one with a node of a class that no
// plug-in provides is refused (exit 1).
TEST_F(SceneCliTest, BrokenScenesAreRefusedAndLeftAsTheyWere) {
  ASSERT_EQ(Scene("add-dummy " + Quoted(scene)).exitCode, 0);
  ASSERT_EQ(Scene("add-dummy " + Quoted(scene) + " --sphere").exitCode, 0);
  const Bytes sound = FileBytes(scene);
  // Chunks are found by ID in the sound file, so the rows name real offsets and do not depend on a
  // fixed layout. The index 1 picks the second match, which belongs to the second helper.
  const size_t name = FindChunk(sound, kNodeNameChunk);
  const size_t node = FindChunk(sound, kSceneNodeChunk);
  const size_t edge = FindChunk(sound, kDummyChunkEdgeLength, 1);
  const size_t objectClass = FindChunk(sound, kNodeObjectClassChunk, 1);
  struct Row {
    const char* what;
    Bytes bytes;
    std::string problem;
    int exitCode = 2;
  };
  // Works on a fresh copy and changes nothing but one length field, so no row inherits the damage
  // of another.
  auto withLength = [&](size_t at, uint32_t length) {
    Bytes bytes = sound;
    SetChunkLengthField(bytes, at, length);
    return bytes;
  };
  Bytes unknownClass = sound;
  const uint32_t otherClass = 0x11111111;
  // Skips the chunk header and the 4 bytes of the superclass ID, and so replaces the first half of
  // the class ID. The file stays well formed, which is why its row expects exit code 1.
  memcpy(&unknownClass[objectClass + kChunkHeaderSize + 4], &otherClass, 4);
  // The first row makes the name chunk end 4 bytes beyond its parent. The cut row keeps the edge
  // chunk's header and 2 of its 4 payload bytes, yet the problem is reported at offset 0, because
  // the outermost chunk is the first whose length no longer fits the file.
  const Row rows[] = {
      {"a length past the parent's end",
       withLength(name, (uint32_t)(ChunkEnd(sound, node) - name + 4)),
       "offset " + std::to_string(name) + ": chunk 0x0011"},
      {"a length past the file's end", withLength(edge, 1000),
       "offset " + std::to_string(edge) +
           ": chunk 0x0110 of 1000 bytes runs past the end of the file"},
      {"a length of zero", withLength(name, 0), "length 0, less than its 6-byte header"},
      {"a length smaller than the header", withLength(name, 5),
       "length 5, less than its 6-byte header"},
      {"a file cut in the middle of a chunk", Bytes(sound.begin(), sound.begin() + edge + 8),
       "offset 0: chunk 0x4353"},
      {"an object class no plug-in provides", unknownClass,
       "node \"Dummy02\" holds an object of class 0x00000050 (0x11111111, 0x74C03244), which no "
       "loaded plug-in provides",
       1},
  };
  for (const Row& row : rows) {
    const std::string path =
        folder.Write("broken.scene", std::string(row.bytes.begin(), row.bytes.end()));
    // add-dummy has to load the scene before it can add to it, so it meets the damage before it
    // writes anything.
    ProgramRun added = Scene("add-dummy " + Quoted(path));
    EXPECT_EQ(added.exitCode, row.exitCode) << row.what;
    ExpectOneLine(added, "plughost: scene add-dummy: " + path + ": ");
    EXPECT_THAT(added.errors, HasSubstr(row.problem)) << row.what;
    EXPECT_EQ(FileBytes(path), row.bytes) << row.what << ": the file is as it was";
    ProgramRun dump = Scene("dump " + Quoted(path) + " --json " + Quoted(folder.File("no.json")));
    EXPECT_EQ(dump.exitCode, row.exitCode) << row.what;
    EXPECT_THAT(dump.errors, HasSubstr(row.problem)) << row.what;
    // Every row shares the name no.json, and it must stay without content: a refused scene may not
    // leave part of a dump behind.
    EXPECT_EQ(ReadTextFile(folder.File("no.json")), "")
        << row.what << ": no JSON of a refused file";
  }
}

TEST_F(SceneCliTest, ADumpShowsWhatAHelpersLoadMakesOfAShortChunk) {
  // Two oddities go into one object: an edge length chunk with 2 payload bytes where the field
  // needs 4, and a chunk 0x0102 with no payload.
  Bytes data = FieldChunksWithATwoByteEdgeLength(InitialFields());
  data = Join({data, LeafChunk(0x0102, {})});
  Bytes bytes = SceneWithObject("Short", HELPER_CLASS_ID,
                                Class_ID(kDummyHelperClassIdA, kDummyHelperClassIdB), data);
  const std::string path = folder.Write("short.scene", std::string(bytes.begin(), bytes.end()));
  ProgramRun dump = Scene("dump " + Quoted(path));
  // Both chunks have lengths that fit the file, so the scene is sound and loads with exit code 0,
  // unlike the files with wrong lengths. The dump explains what the load does with them.
  ASSERT_EQ(dump.exitCode, 0) << dump.errors;
  // Length 8 is the 6-byte header and the 2 bytes present; the empty chunk below has length 6, the
  // header alone.
  EXPECT_THAT(dump.output, HasSubstr("chunk 0x0110  length 8  payload 0000  edgeLength: too short, "
                                     "the field keeps its value\n"));
  EXPECT_THAT(dump.output, HasSubstr("chunk 0x0102  length 6  payload   not a DummyHelper field: "
                                     "skipped\n"));
}

// A node name is whatever bytes the file holds; the JSON dump stays valid UTF-8, with each byte
// that is not part of a UTF-8 sequence replaced by U+FFFD and UTF-8 names kept as they are.
TEST_F(SceneCliTest, TheJsonDumpIsUtf8WhateverTheNamesHold) {
  // In the first row E9 has no continuation byte, C0 AF is an overlong form and ED A0 80 encodes a
  // surrogate, so 1, 2 and 3 bytes are replaced one by one. The second row is valid and changes
  // just where JSON needs escapes, at the quotes and the tab. The third ends inside a sequence, so
  // both of its bytes are replaced.
  const struct {
    std::string name;
    std::string json;
  } rows[] = {
      {"caf\xE9 \xC0\xAF\xED\xA0\x80!",
       "caf\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD"
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD!"},
      {"\xD0\xBC\xE6\xA8\xA1\xF0\x9F\x98\x80 \"q\"\t",
       "\xD0\xBC\xE6\xA8\xA1\xF0\x9F\x98\x80 \\\"q\\\"\\t"},
      {"cut \xE6\xA8", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.json);
    // The scene is built from bytes, as names like these could hardly be passed intact on a
    // command line.
    Bytes bytes = SceneWithObject(row.name, HELPER_CLASS_ID,
                                  Class_ID(kDummyHelperClassIdA, kDummyHelperClassIdB),
                                  FieldChunks(InitialFields()));
    const std::string path = folder.Write("named.scene", std::string(bytes.begin(), bytes.end()));
    ProgramRun run = Scene("dump " + Quoted(path) + " --json " + Quoted(folder.File("n.json")));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_THAT(ReadTextFile(folder.File("n.json")),
                StartsWith("{\"nodes\": [{\"name\": \"" + row.json + "\", "));
  }
}

TEST_F(SceneCliTest, BadUsageAndUnreadableFilesExitWithTwo) {
  const std::string missing = Quoted(folder.File("missing.scene"));
  const std::string s = Quoted(scene);
  // The rows mix wrong arguments with files that cannot be read or written. 1e99 is a valid number
  // but too large for a float, and the last row names a folder that does not exist.
  const std::string rows[] = {
      "add-dummy",
      "add-dummy " + s + " " + s,
      "add-dummy " + s + " --size",
      "add-dummy " + s + " --size -1",
      "add-dummy " + s + " --size 1e99",
      "add-dummy " + s + " --axis x",
      "add-dummy " + s + " --color 1,0",
      "add-dummy " + s + " --color 1.5,0,0",
      "add-dummy " + s + " --at 1,2,3,4",
      "add-dummy " + s + " --name",
      "add-dummy " + s + " --big",
      "dump",
      "dump " + missing,
      "dump " + s + " --json",
      "copy " + missing + " Dummy01",
      "copy " + s,
      "import " + s + " " + Quoted(folder.File("missing.obj")),
      "import " + s,
      "add-dummy " + Quoted(folder.File("no\\such\\folder.scene")),
  };
  for (const std::string& arguments : rows) {
    ProgramRun run = Scene(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments;
    ExpectOneLine(run, "plughost: scene ");
  }
  // Many rows name this scene in a command that would create it if accepted, so its absence shows
  // that arguments and inputs are checked before anything is saved.
  EXPECT_EQ(ReadTextFile(scene), "") << "no scene was written";
  // An unknown sub-command is reported by scene itself, so the message has a colon after "scene"
  // and not the name of a sub-command.
  ProgramRun unknown = Scene("explode " + s);
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_THAT(unknown.errors, HasSubstr("plughost: scene: unknown sub-command explode"));
}
