// plughost dravick: an OBJ file split through the real dravick.dlu into one OBJ file per piece.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "files/file_names.h"
#include "run_program.h"
#include "temp_files.h"

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAre;

namespace {
// Two materials over six vertices: vertex 5 is used by no face, vertices 2 and 3 by both.
const char* const kBoxObj =
    "v 0 0 0\n"
    "v 1 0 0\n"
    "v 1 1 0\n"
    "v 0 1 0\n"
    "v 5 5 5\n"
    "v 2 0 0\n"
    "vt 0 0\n"
    "vt 1 0\n"
    "vt 1 1\n"
    "vt 0 1\n"
    "vt 0.5 0.5\n"
    "usemtl red\n"
    "f 1/1 2/2 3/3\n"
    "f 1/1 3/3 4/4\n"
    "usemtl blue\n"
    "f 2/2 6/5 3/3\n";
}  // namespace

// GoogleTest builds a new fixture object for each test, so `folder` is not shared between tests.
// The commands run as a program of their own and are judged by exit code, error text and the files
// they leave.
class DravickCommandTest : public ::testing::Test {
 protected:
  ProgramRun Run(const std::string& arguments) {
    return RunProgram("plughost.exe dravick " + arguments);
  }
  TempFolder folder;
};

TEST_F(DravickCommandTest, WritesOnePieceFilePerIdAndTheJsonReport) {
  std::string input = folder.Write("box.obj", kBoxObj);
  std::string output = folder.File("pieces");
  ProgramRun run =
      Run(Quoted(input) + " " + Quoted(output) + " --json " + Quoted(folder.File("report.json")));
  // The checks below read files that a failed run would not have written; the program's own error
  // text is shown instead.
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // Vertex 5 and texture vertex 5 are missing because no red face uses them. Texture vertices are
  // written with three coordinates although the input gave two.
  EXPECT_EQ(ReadTextFile(output + "\\box_ID_1.obj"),
            "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
            "vt 0 0 0\nvt 1 0 0\nvt 1 1 0\nvt 0 1 0\n"
            "f 1/1 2/2 3/3\nf 1/1 3/3 4/4\n");
  // Used vertices are renumbered in their old order, not in the order the face names them. Blue
  // uses 2, 6 and 3, so 2 becomes 1, 3 becomes 2 and 6 becomes 3, and the corners 2/2 6/5 3/3 turn
  // into 1/1 3/3 2/2.
  EXPECT_EQ(ReadTextFile(output + "\\box_ID_2.obj"),
            "v 1 0 0\nv 1 1 0\nv 2 0 0\n"
            "vt 1 0 0\nvt 1 1 0\nvt 0.5 0.5 0\n"
            "f 1/1 3/3 2/2\n");
  // Names count from 1 and materialId from 0, so box_ID_1 has materialId 0. The node list has no
  // "box", because without --keep the split source is deleted.
  EXPECT_EQ(ReadTextFile(folder.File("report.json")),
            "{\"pieces\": [{\"name\": \"box_ID_1\", \"materialId\": 0, \"vertices\": 4, "
            "\"faces\": 2, \"textureVertices\": 4}, {\"name\": \"box_ID_2\", \"materialId\": 1, "
            "\"vertices\": 3, \"faces\": 1, \"textureVertices\": 3}], "
            "\"nodes\": [\"box_ID_1\", \"box_ID_2\"], "
            "\"debug\": [\"Ver: 196609792\", \"Num faces: 3\", \"Num faces: 3\"]}\n");
}

TEST_F(DravickCommandTest, KeepLeavesTheSourceAndFacesWithoutTextureGiveNone) {
  // The last face has no texture vertices, so the mesh has none.
  std::string input = folder.Write("plain.obj",
                                   "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                                   "vt 0 0\nvt 1 0\nvt 1 1\n"
                                   "f 1/1 2/2 3/3\nusemtl b\nf 1 3 4\n");
  // The first face precedes any usemtl line and still gets an ID of its own, so "b" is the second
  // ID and its piece is plain_ID_2.
  ProgramRun run = Run(Quoted(input) + " " + Quoted(folder.Path()) + " --keep --json " +
                       Quoted(folder.File("report.json")));
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // Corners 1, 3 and 4 become 1, 2 and 3, and no vt lines appear although the input has three.
  EXPECT_EQ(ReadTextFile(folder.File("plain_ID_2.obj")), "v 0 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3\n");
  std::string report = ReadTextFile(folder.File("report.json"));
  EXPECT_THAT(report, HasSubstr("\"textureVertices\": 0}"));
  EXPECT_THAT(report, HasSubstr("\"nodes\": [\"plain\", \"plain_ID_1\", \"plain_ID_2\"]"));
}

// Three pieces, the third of which cannot take the place of a folder of its name: the folder is
// left exactly as it was before the run, the old first piece included.
TEST_F(DravickCommandTest, ARunWhoseThirdPieceCannotBeWrittenLeavesTheFolderAsItWas) {
  std::string input =
      folder.Write("tri.obj",
                   "v 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl a\nf 1 2 3\nusemtl b\nf 1 2 3\n"
                   "usemtl c\nf 1 2 3\n");
  std::string output = folder.File("pieces");
  ASSERT_TRUE(CreateDirectoryW(WidePath(output).c_str(), nullptr));
  // This file has the name of the first piece, so its old text shows whether a failed run left a
  // replacement behind.
  folder.Write("pieces\\tri_ID_1.obj", "an old piece");
  ASSERT_TRUE(CreateDirectoryW(WidePath(output + "\\tri_ID_3.obj").c_str(), nullptr));
  ProgramRun run =
      Run(Quoted(input) + " " + Quoted(output) + " --json " + Quoted(folder.File("report.json")));
  // The failure concerns the third piece only, so the pieces before it are what the checks below
  // are about.
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.errors, "plughost: dravick: cannot write " + output +
                            "\\tri_ID_3.obj: " + SystemReason(ERROR_ACCESS_DENIED) + "\n");
  // The second piece had nothing in its way, yet tri_ID_2.obj must not be left behind.
  EXPECT_THAT(folder.Names("pieces"), UnorderedElementsAre("tri_ID_1.obj", "tri_ID_3.obj"));
  EXPECT_EQ(ReadTextFile(output + "\\tri_ID_1.obj"), "an old piece");
  EXPECT_THAT(folder.Names("pieces\\tri_ID_3.obj"), IsEmpty());
  EXPECT_THAT(folder.Names(), UnorderedElementsAre("tri.obj", "pieces")) << "and no report";

  // A folder the run made for its pieces goes with them.
  ProgramRun unmade = Run(Quoted(input) + " " + Quoted(folder.File("new")) + " --json " +
                          Quoted(folder.File("no\\report.json")));
  // This time the report is what cannot be written, since the folder "no" does not exist. The
  // pieces folder "new" must not remain either.
  EXPECT_EQ(unmade.exitCode, 2);
  EXPECT_THAT(folder.Names(), UnorderedElementsAre("tri.obj", "pieces"));
}

TEST_F(DravickCommandTest, BadUsageAndUnreadableInputExitWithTwo) {
  std::string input = folder.Write("box.obj", kBoxObj);
  // The face names vertices 2 and 3, but the file has only one vertex.
  std::string broken = folder.Write("broken.obj", "v 0 0 0\nf 1 2 3\n");
  const std::string rows[] = {"",
                              Quoted(input),
                              Quoted(input) + " out extra",
                              Quoted(input) + " out --json",
                              Quoted(input) + " out --fast",
                              Quoted(folder.File("missing.obj")) + " out",
                              Quoted(broken) + " out"};
  // In order: no arguments, no output, one argument too many, --json without its file, an unknown
  // option, a missing input and a broken one.
  for (const std::string& arguments : rows) {
    SCOPED_TRACE(arguments);
    ProgramRun run = Run(arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.errors, StartsWith("plughost: dravick: "));
    // The first line break must also be the last character. For empty text both sides would be
    // equal too, but the check above already fails on that.
    EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "one line";
  }
}

TEST_F(DravickCommandTest, ASourceWithFacesOfIdsBeyondTheSetIsKept) {
  // 4097 materials, one face each: the last face's ID, 4096, lies beyond the ID set.
  std::string obj = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
  // One more than the 4096 IDs from 0 to 4095 that can have a piece.
  const int kMaterials = 4097;
  for (int m = 0; m < kMaterials; m++) obj += "usemtl m" + std::to_string(m) + "\nf 1 2 3\n";
  std::string input = folder.Write("many.obj", obj);
  std::string output = folder.File("pieces");
  ProgramRun run =
      Run(Quoted(input) + " " + Quoted(output) + " --json " + Quoted(folder.File("report.json")));
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::string report = ReadTextFile(folder.File("report.json"));
  EXPECT_THAT(report, HasSubstr("\"nodes\": [\"many\", \"many_ID_1\""))
      << "the source stands first, kept, since one of its faces is in no piece";
  // The closing bracket makes this the last node: ID 4095 gives many_ID_4096, and nothing follows
  // it.
  EXPECT_THAT(report, HasSubstr("\"many_ID_4096\"]"));
  EXPECT_EQ(ReadTextFile(output + "\\many_ID_4096.obj"), "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  EXPECT_EQ(ReadTextFile(output + "\\many_ID_4097.obj"), "") << "ID 4096 has no piece";
}
