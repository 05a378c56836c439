// plughost corvane: an OBJ file in, the coloured mesh and the selections out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "run_program.h"
#include "temp_files.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {
// Two quads sharing the edge of vertices 2 and 4 (1-based), fanned into faces
// 0 = (0, 1, 3) and 1 = (0, 3, 2) of "red", 2 = (1, 4, 5) and 3 = (1, 5, 3) of "blue".
//
//   3 ---- 4 ---- 6
//   | red  | blue |
//   1 ---- 2 ---- 5
const char kTwoQuads[] =
    "v 0 0 0\n"
    "v 1 0 0\n"
    "v 0 1 0\n"
    "v 1 1 0\n"
    "v 2 0 0\n"
    "v 2 1 0\n"
    "usemtl red\n"
    "f 1 2 4 3\n"
    "usemtl blue\n"
    "f 2 5 6 4\n";

// The arguments are passed on as one string, so callers must quote their paths themselves.
ProgramRun RunCorvane(const std::string& arguments) {
  return RunProgram("plughost.exe corvane " + arguments);
}
}  // namespace

TEST(CorvaneCommand, WritesColorsAndTheSelections) {
  TempFolder folder;
  std::string in = folder.Write("quads.obj", kTwoQuads);
  struct Row {
    const char* range;
    const char* json;
    // Vertices 1 and 2 of the file, each as its position followed by red, green and blue.
    const char* firstTwoVertexLines;
  };
  // Without a range, red has ID 1 and blue ID 2. Vertices 1 and 3, counted from 0, belong to faces
  // of both and are selected, along with the blue faces 2 and 3. With 2 to 5 only blue is in
  // range, so there is no border: the run still succeeds, but selects nothing and leaves the
  // second vertex black.
  const Row rows[] = {
      {"", "{\"result\": true, \"selectedVertices\": [1, 3], \"selectedFaces\": [2, 3]}\n",
       "v 0 0 0 0 0 0\nv 1 0 0 1 1 1\n"},
      {"--range 2 5", "{\"result\": true, \"selectedVertices\": [], \"selectedFaces\": []}\n",
       "v 0 0 0 0 0 0\nv 1 0 0 0 0 0\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.range);
    std::string out = folder.File("out.obj");
    std::string json = folder.File("out.json");
    ProgramRun run =
        RunCorvane(Quoted(in) + " " + Quoted(out) + " " + row.range + " --json " + Quoted(json));
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(ReadTextFile(json), row.json);
    std::string written = ReadTextFile(out);
    EXPECT_THAT(written, StartsWith(row.firstTwoVertexLines));
    // The quads come back as triangles, each still under its material: "f 1 2 4" and "f 1 4 3" are
    // faces 0 and 1 counted from 1.
    EXPECT_THAT(written,
                HasSubstr("usemtl red\nf 1 2 4\nf 1 4 3\nusemtl blue\nf 2 5 6\nf 2 6 4\n"));
  }
}

// "Select" refuses a range of one ID and a mesh of one ID: exit 1 with the reason, and neither
// output is written (an old OUT.obj stays as it was).
TEST(CorvaneCommand, ARefusedSelectWritesNothingAndSaysWhy) {
  TempFolder folder;
  std::string quads = folder.Write("quads.obj", kTwoQuads);
  std::string single = folder.Write("single.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl a\nf 1 2 3\n");
  struct Row {
    std::string input;
    const char* range;
    std::string message;
  };
  // The first two rows are refused for the width of the range alone: 5..5 gets the same reason as
  // 2..2 although no face has ID 5, while 2..5 in the test above is accepted with only one of its
  // IDs in the mesh. The last row has no range, so the reason names the mesh and its single ID.
  const Row rows[] = {
      {quads, "--range 2 2", "fewer than two material IDs in range 2..2"},
      {quads, "--range 5 5", "fewer than two material IDs in range 5..5"},
      {single, "",
       "fewer than two material IDs in the mesh of " + single + " (every face has ID 1)"},
  };
  // Old content makes an overwritten or emptied file visible.
  std::string out = folder.Write("out.obj", "old");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message);
    ProgramRun run = RunCorvane(Quoted(row.input) + " " + Quoted(out) + " " + row.range +
                                " --json " + Quoted(folder.File("out.json")));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "plughost: corvane: " + row.message + "\n");
    EXPECT_EQ(ReadTextFile(out), "old");
    // The full list of names also proves that out.json was not created.
    EXPECT_THAT(folder.Names(),
                ::testing::UnorderedElementsAre("out.obj", "quads.obj", "single.obj"));
  }
}

TEST(CorvaneCommand, RefusesBadInputAndBadUsage) {
  TempFolder folder;
  std::string good = Quoted(folder.Write("good.obj", kTwoQuads));
  std::string bad = Quoted(folder.Write("bad.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n"));
  std::string out = Quoted(folder.File("out.obj"));
  struct Row {
    std::string arguments;
    const char* message;
  };
  // Wrong input and wrong usage end with exit code 2, whereas a refused "Select" ends with 1. The
  // two range rows try 0 and 4097, the nearest values outside 1 to 4096 at either end.
  const Row rows[] = {
      {bad + " " + out, "names vertex 4"},
      {Quoted(folder.File("missing.obj")) + " " + out, "cannot open"},
      {good, "needs IN.obj and OUT.obj"},
      {good + " " + out + " --range 0 5", "--range takes two whole numbers from 1 to 4096"},
      {good + " " + out + " --range 1 4097", "--range takes two whole numbers from 1 to 4096"},
      {good + " " + out + " --range 1", "--range needs two IDs"},
      {good + " " + out + " --json", "--json needs a file"},
      {good + " " + out + " --keep", "unknown option --keep"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.arguments);
    ProgramRun run = RunCorvane(row.arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.errors, StartsWith("plughost: corvane: "));
    EXPECT_THAT(run.errors, HasSubstr(row.message));
    // One line feed means one line of error text, with no usage help after it.
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  }
  // Nothing was put into out.obj beforehand, and after all eight runs there must still be no text
  // to read from it.
  EXPECT_EQ(ReadTextFile(folder.File("out.obj")), "");
}
