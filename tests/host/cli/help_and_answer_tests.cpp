// What plughost tells its user: the command list, each command's help (its section of the
// manual, docs/plughost.md), the nearest command to a mistyped one, the version, and the answer
// of a command that succeeded.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/image_file.h"
#include "run_program.h"
#include "temp_files.h"

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {
const char* const kCommands[] = {"list",  "corvane", "dravick", "quillan", "brisvel",
                                 "batch", "scene",   "demo",    "gui"};

// Two quads of two materials side by side.
const char kTwoQuads[] =
    "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nv 2 0 0\nv 2 1 0\n"
    "usemtl red\nf 1 2 4 3\nusemtl blue\nf 2 5 6 4\n";

ProgramRun Plughost(const std::string& arguments) {
  return RunProgram("plughost.exe " + arguments);
}

// The manual of the source tree, with its line ends as "\n".
std::string Manual() {
  std::string text = ReadTextFile(std::string("Z:") + VORNAK_MANUAL_PATH), lines;
  for (char c : text)
    if (c != '\r') lines += c;
  return lines;
}
}  // namespace

TEST(PlughostHelp, ListsEveryCommandWithWhatItDoes) {
  for (const char* request : {"--help", "-h"}) {
    ProgramRun run = Plughost(request);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, "");
    for (const char* command : kCommands) {
      // "  NAME      Says what it does."
      std::string start = std::string("\n  ") + command + " ";
      size_t at = run.output.find(start);
      ASSERT_NE(at, std::string::npos) << command;
      size_t end = run.output.find('\n', at + 1);
      std::string what = run.output.substr(at + start.size(), end - at - start.size());
      what = what.substr(what.find_first_not_of(' '));
      EXPECT_TRUE(isupper((unsigned char)what[0]) && what.back() == '.') << what;
    }
    EXPECT_THAT(run.output, Not(HasSubstr("[--range LO HI]"))) << "one line a command, no usage";
  }
  ProgramRun bare = Plughost("");
  EXPECT_EQ(bare.exitCode, 2);
  EXPECT_THAT(bare.errors, HasSubstr("\n  corvane "));
}

// Each command's help is its section of the manual, word for word: the usage, each option with
// its meaning and default, and an example.
TEST(PlughostHelp, CommandHelpIsTheManualsSection) {
  const std::string manual = Manual();
  ASSERT_FALSE(manual.empty()) << VORNAK_MANUAL_PATH;
  for (const char* command : kCommands) {
    if (std::string(command) == "scene") continue;  // it answers for each sub-command
    SCOPED_TRACE(command);
    ProgramRun run = Plughost(std::string(command) + " --help");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_THAT(manual, HasSubstr("### plughost " + std::string(command) + "\n\n" + run.output));
    EXPECT_THAT(run.output, HasSubstr("\n    usage: plughost " + std::string(command)));
    EXPECT_THAT(run.output, HasSubstr("\n    example: plughost " + std::string(command) + " "));
  }
  ProgramRun corvane = Plughost("corvane --help");
  EXPECT_THAT(corvane.output, HasSubstr("--range LO HI   the ID range as the panel shows it, 1 to "
                                        "4096 (default 1 100)"));
  EXPECT_THAT(corvane.output, HasSubstr("--quiet         print no answer"));
  ProgramRun render = Plughost("scene render --help");
  EXPECT_THAT(render.output, HasSubstr("--zoom Z"));
}

TEST(PlughostHelp, AnUnknownCommandNamesTheNearest) {
  struct Row {
    const char* command;
    std::string errors;
  } rows[] = {
      {"corvan", "plughost: unknown command 'corvan'; did you mean 'corvane'?\n"},
      {"dravik", "plughost: unknown command 'dravik'; did you mean 'dravick'?\n"},
      {"Scene", "plughost: unknown command 'Scene'; did you mean 'scene'?\n"},
      {"bach", "plughost: unknown command 'bach'; did you mean 'batch'?\n"},
      {"xyzzy", "plughost: unknown command 'xyzzy'; plughost --help lists the commands\n"},
  };
  for (const Row& row : rows) {
    ProgramRun run = Plughost(std::string(row.command) + " a.obj b.obj");
    EXPECT_EQ(run.exitCode, 2) << row.command;
    EXPECT_EQ(run.errors, row.errors);
    EXPECT_EQ(run.output, "");
  }
}

TEST(PlughostHelp, VersionIsTheProjectsVersion) {
  ProgramRun run = Plughost("--version");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, std::string("plughost ") + VORNAK_VERSION + "\n");
}

// A command that succeeded says what it did, with the paths as typed: a name joined to a folder
// takes that folder's separator.
TEST(PlughostAnswers, CommandsSayWhatTheyWrote) {
  TempFolder folder;
  const std::string mesh = folder.Write("two.obj", kTwoQuads);
  const std::string slashed = folder.Path() + "/";  // the user's separator from here on

  ProgramRun corvane = Plughost("corvane " + Quoted(mesh) + " " + Quoted(slashed + "out.obj"));
  ASSERT_EQ(corvane.exitCode, 0) << corvane.errors;
  EXPECT_EQ(corvane.output, "2 vertices and 2 faces selected of 4; wrote " + slashed + "out.obj\n");
  ProgramRun quiet =
      Plughost("corvane " + Quoted(mesh) + " " + Quoted(slashed + "out.obj") + " --quiet");
  EXPECT_EQ(quiet.exitCode, 0);
  EXPECT_EQ(quiet.output, "");

  // dravick makes OUTDIR with every missing parent.
  ProgramRun dravick = Plughost("dravick " + Quoted(mesh) + " " + Quoted(slashed + "a/b/c"));
  ASSERT_EQ(dravick.exitCode, 0) << dravick.errors;
  EXPECT_EQ(dravick.output,
            "2 pieces written to " + slashed + "a/b/c: two_ID_1.obj, two_ID_2.obj\n");
  EXPECT_EQ(ReadTextFile(folder.File("a\\b\\c\\two_ID_2.obj")).substr(0, 2), "v ");

  const std::vector<uint16_t> pixels(2 * 2 * 4, 30000);
  std::string problem;
  ASSERT_TRUE(WritePng16(folder.File("in.png"), 2, 2, pixels.data(), problem)) << problem;
  const std::string png = Quoted(folder.File("in.png"));
  ProgramRun frames =
      Plughost("quillan " + png + " " + Quoted(slashed + "f%d.png") + " --frames 3");
  ASSERT_EQ(frames.exitCode, 0) << frames.errors;
  EXPECT_EQ(frames.output, "3 frames written: " + slashed + "f0.png to " + slashed + "f2.png\n");
  ProgramRun frame =
      Plughost("quillan " + png + " " + Quoted(slashed + "one.png") + " --frames 3 --frame 1");
  EXPECT_EQ(frame.output, "1 frame written: " + slashed + "one.png\n");

  ProgramRun scene =
      Plughost("scene import " + Quoted(folder.File("s.scene")) + " " + Quoted(mesh));
  ASSERT_EQ(scene.exitCode, 0) << scene.errors;
  ProgramRun dump = Plughost("scene dump " + Quoted(folder.File("s.scene")));
  EXPECT_THAT(dump.output, HasSubstr(": 1 node\n"));
}
