// The host's file layer: reserved device names, one file under two names, and staged outputs
// that appear together or not at all.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "files/file_names.h"
#include "files/files.h"
#include "files/staged_outputs.h"
#include "temp_files.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

TEST(FileNames, ReservedDeviceNamesAreFoundInAnyPartOfAPath) {
  struct Row {
    const char* path;
    const char* device;  // the part named in the problem; null for a path that names none
  };
  // The part of a name before its first dot or colon decides, with trailing spaces dropped:
  // "con.tar.gz" and "prn .txt" are devices, "model.nul" is not. COM and LPT need exactly one
  // digit from 1 to 9, which lets "com0", "com10" and "lpt" pass. Letter case and either kind of
  // slash make no difference.
  const Row rows[] = {
      {"nul", "nul"},
      {"NUL.obj", "NUL.obj"},
      {"con.tar.gz", "con.tar.gz"},
      {"C:\\models\\Aux", "Aux"},
      {"prn .txt", "prn .txt"},
      {"C:\\out\\com1\\piece.obj", "com1"},
      {"COM9.png", "COM9.png"},
      {"lpt1", "lpt1"},
      {"x/LPT9.json", "LPT9.json"},
      {"nul:stream", "nul:stream"},
      {"com0.obj", nullptr},
      {"com10", nullptr},
      {"lpt", nullptr},
      {"nully.obj", nullptr},
      {"econ.obj", nullptr},
      {"model.nul", nullptr},
      {"C:\\models\\box.obj", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    // The problem gives the whole path and then the part at fault, as in "x/LPT9.json: LPT9.json
    // is a reserved device name"; a path without one gives an empty string.
    std::string expected =
        row.device ? std::string(row.path) + ": " + row.device + " is a reserved device name" : "";
    EXPECT_EQ(ReservedDeviceProblem(row.path), expected);
  }
}

TEST(FileNames, NamesStemsAndExtensionsOfPaths) {
  // A drive's colon ends the folder part just as a slash does, so "C:box.obj" is named "box.obj".
  // The stem loses only the last extension ("box.v2.obj" gives "box.v2"), and a dot that opens the
  // name starts no extension.
  const struct {
    const char* path;
    const char* name;
    const char* stem;
  } rows[] = {
      {"C:\\models\\box.obj", "box.obj", "box"},
      {"C:box.obj", "box.obj", "box"},
      {"models/box.v2.obj", "box.v2.obj", "box.v2"},
      {".hidden", ".hidden", ".hidden"},
      {"noext", "noext", "noext"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(FileNameOf(row.path), row.name) << row.path;
    EXPECT_EQ(FileStem(row.path), row.stem) << row.path;
  }
  EXPECT_TRUE(HasExtension("C:\\Box.OBJ", ".obj"));
  EXPECT_FALSE(HasExtension("C:\\box.objx", ".obj"));
  // The extension includes its dot, so a name that merely ends in the same letters does not have
  // it.
  EXPECT_FALSE(HasExtension("obj", ".obj"));
}

TEST(FileNames, TrailingSeparatorsGoButForADrivesRoot) {
  // A root keeps its separator because it means something else without it: "C:" is the current
  // folder of drive C, not its root. A mixed run such as "//\" goes as a whole.
  const struct {
    const char* path;
    const char* trimmed;
  } rows[] = {
      {"out\\", "out"}, {"out//\\", "out"}, {"C:\\out\\", "C:\\out"}, {"C:\\", "C:\\"},
      {"C:/", "C:/"},   {"\\", "\\"},       {"out", "out"},           {"", ""},
  };
  for (const auto& row : rows)
    EXPECT_EQ(WithoutTrailingSeparators(row.path), row.trimmed) << row.path;
}

TEST(FileNames, OneFileUnderTwoNamesIsTheSamePath) {
  TempFolder folder;
  const std::string file = folder.Write("Model.obj", "v 0 0 0\n");
  EXPECT_TRUE(SamePath(file, folder.File("MODEL.OBJ")));
  // The folder "sub" is never made: Windows resolves ".." in the text of the path before it looks
  // at the disk.
  EXPECT_TRUE(SamePath(file, folder.Path() + "\\.\\sub\\..\\model.obj"));
  const std::string link = folder.File("link.obj");
  // The two names have no text in common, so only the identity of the file on disk can show that
  // they are one.
  ASSERT_TRUE(CreateHardLinkW(WidePath(link).c_str(), WidePath(file).c_str(), nullptr));
  EXPECT_TRUE(SamePath(file, link)) << "a second link to the file";
  EXPECT_FALSE(SamePath(file, folder.File("other.obj")));
  EXPECT_FALSE(SamePath(file, folder.Path()));
  // A file not made yet has no identity: its full name counts, in any case.
  EXPECT_TRUE(SamePath(folder.File("new\\Frame.png"), folder.File("NEW\\frame.PNG")));
  EXPECT_FALSE(SamePath(folder.File("new\\frame.png"), folder.File("new\\frame2.png")));
}

TEST(FileNames, WideNamesReachFilesOutsideTheAnsiCodePage) {
  TempFolder folder;
  // The name is given as UTF-8 bytes and must come back from the folder listing byte for byte,
  // which checks the conversion both to wide characters and from them.
  const std::string name = "\xD0\xBC\xD0\xBE\xD0\xB4\xD0\xB5\xD0\xBB\xD1\x8C \xE6\xA8\xA1.obj";
  const std::string path = folder.Write(name, "text");
  EXPECT_THAT(folder.Names(), UnorderedElementsAre(name));
  EXPECT_EQ(ReadTextFile(path), "text");
  // The bytes FF and FE occur nowhere in UTF-8. An empty result keeps such a name from reaching
  // some other file through replacement characters.
  EXPECT_EQ(WidePath("\xFF\xFE"), L"") << "bytes that are not UTF-8 name no file";
}

// The folder belongs to the fixture, so it outlives the StagedOutputs each test makes, and their
// clean-up still finds it there.
class StagedOutputsTest : public ::testing::Test {
 protected:
  // Stages each name of `names` in `outputs` with the text "new NAME".
  void Stage(StagedOutputs& outputs, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      std::string problem;
      // A failed ASSERT leaves only this helper; the test that called it goes on with fewer
      // outputs staged.
      ASSERT_TRUE(outputs.Write(folder.File(name), "new " + name, problem)) << problem;
    }
  }
  TempFolder folder;
};

TEST_F(StagedOutputsTest, NothingAppearsBeforeTheCommitAndAllAfterIt) {
  // One output has an old file to replace and two do not, so the commit is seen doing both.
  folder.Write("b.obj", "old b");
  StagedOutputs outputs;
  Stage(outputs, {"a.obj", "b.obj", "c.json"});
  EXPECT_EQ(ReadTextFile(folder.File("b.obj")), "old b");
  // The temporaries stand in the same folder as the outputs, so they count in its listing: one old
  // file and three staged ones make 4.
  EXPECT_EQ(folder.Names().size(), 4u) << "b.obj and three temporaries";
  std::string problem;
  ASSERT_TRUE(outputs.Commit(problem)) << problem;
  EXPECT_THAT(folder.Names(), UnorderedElementsAre("a.obj", "b.obj", "c.json"));
  for (const char* name : {"a.obj", "b.obj", "c.json"})
    EXPECT_EQ(ReadTextFile(folder.File(name)), std::string("new ") + name);
}

// The third output cannot take the place of a folder: the first two moves are undone, the file
// the first one replaced is back, and the folder made for them is gone.
TEST_F(StagedOutputsTest, AFailedMoveUndoesTheMovesBeforeIt) {
  folder.Write("a.obj", "old a");
  ASSERT_TRUE(CreateDirectoryW(WidePath(folder.File("c.obj")).c_str(), nullptr));
  StagedOutputs outputs;
  std::string problem;
  ASSERT_TRUE(outputs.MakeFolder(folder.File("pieces"), problem)) << problem;
  // The order matters: a.obj replaces a file, pieces\b.obj goes into the new folder, c.obj is the
  // move that fails, and d.obj is still waiting and must lose its temporary too.
  Stage(outputs, {"a.obj", "pieces\\b.obj", "c.obj", "d.obj"});
  EXPECT_FALSE(outputs.Commit(problem));
  EXPECT_EQ(problem,
            "cannot write " + folder.File("c.obj") + ": " + SystemReason(ERROR_ACCESS_DENIED));
  EXPECT_THAT(folder.Names(), UnorderedElementsAre("a.obj", "c.obj"));
  EXPECT_EQ(ReadTextFile(folder.File("a.obj")), "old a");
  // The folder in the way is left as it was, with no temporary moved inside it.
  EXPECT_THAT(folder.Names("c.obj"), IsEmpty());
}

TEST_F(StagedOutputsTest, OutputsNeverCommittedLeaveNothing) {
  {
    // The inner block ends the life of the outputs, so their destructor has done its work before
    // the folder is looked at.
    StagedOutputs outputs;
    std::string problem;
    ASSERT_TRUE(outputs.MakeFolder(folder.File("pieces"), problem)) << problem;
    Stage(outputs, {"a.obj", "pieces\\b.obj"});
  }
  EXPECT_THAT(folder.Names(), IsEmpty());
}

TEST_F(StagedOutputsTest, FoldersMadeDownAPathGoWithOutputsNeverCommitted) {
  ASSERT_TRUE(CreateDirectoryW(WidePath(folder.File("kept")).c_str(), nullptr));
  {
    StagedOutputs outputs;
    std::string problem;
    // Two folders are made here, "new" and "deeper". A folder can be removed only when empty, so
    // the staged file has to go first, then "deeper", then "new".
    ASSERT_TRUE(outputs.MakeFolders(folder.File("kept\\new\\deeper"), problem)) << problem;
    EXPECT_THAT(folder.Names("kept\\new"), ElementsAre("deeper"));
    Stage(outputs, {"kept\\new\\deeper\\a.obj"});
  }
  EXPECT_THAT(folder.Names(), ElementsAre("kept")) << "the folder that was there stays";
  EXPECT_THAT(folder.Names("kept"), IsEmpty());
}

TEST_F(StagedOutputsTest, DeviceNamesAndAPathNamedTwiceAreRefused) {
  StagedOutputs outputs;
  std::string problem;
  // Add tells a refusal by an empty result and puts the reason in the problem; a path it takes
  // gives a result that is not empty.
  EXPECT_EQ(outputs.Add(folder.File("aux.json"), problem), "");
  EXPECT_EQ(problem,
            "cannot write " + folder.File("aux.json") + ": aux.json is a reserved device name");
  EXPECT_NE(outputs.Add(folder.File("out.obj"), problem), "");
  EXPECT_EQ(outputs.Add(folder.File("OUT.obj"), problem), "");
  EXPECT_EQ(problem, folder.File("OUT.obj") + " is named for two outputs of one command");
  // The refused duplicate does not push out the path taken first, and a third spelling by case
  // still finds it.
  EXPECT_TRUE(outputs.Holds(folder.File("Out.Obj")));
}
