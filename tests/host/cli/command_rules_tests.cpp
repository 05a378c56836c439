// What every plughost command follows, through plughost itself: --help and -h, the exit codes
// with their one line on standard error, reserved device names, --json that names another file
// of the same command, outputs that cannot be written, and the files left behind (none).
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/file_names.h"
#include "formats/image_file.h"
#include "host.h"
#include "loader/plugin_check_cache_file.h"
#include "loader_fixtures.h"
#include "run_program.h"
#include "temp_files.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAreArray;

namespace {
// Two quads of two materials side by side.
const char kTwoQuads[] =
    "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nv 2 0 0\nv 2 1 0\n"
    "usemtl red\nf 1 2 4 3\nusemtl blue\nf 2 5 6 4\n";

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

class CommandRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mesh = folder.Write("in.obj", kTwoQuads);
    const unsigned char pixels[3 * 2 * 3] = {10, 20, 30, 40, 50, 60, 70, 80, 90,
                                             15, 25, 35, 45, 55, 65, 75, 85, 95};
    picture = folder.File("in.png");
    ASSERT_TRUE(WritePng8(picture, 3, 2, 3, pixels));
    shortMask = folder.File("short.png");
    ASSERT_TRUE(WritePng8(shortMask, 3, 1, 3, pixels));
    scene = folder.File("s.scene");
    ASSERT_EQ(Plughost("scene add-dummy " + Quoted(scene)).exitCode, 0);
    fixtures = Sorted(folder.Names());
  }
  ProgramRun Plughost(const std::string& arguments) {
    return RunProgram("plughost.exe " + arguments);
  }

  TempFolder folder;
  std::string mesh, picture, shortMask, scene;
  std::vector<std::string> fixtures;  // the folder's names before a command runs
};
}  // namespace

TEST_F(CommandRulesTest, HelpPrintsTheCommandsUsageOnStandardOutput) {
  struct Row {
    std::string command;  // with arguments around the help request
    std::string usage;    // how the usage line begins
  };
  const std::string m = Quoted(mesh);
  const Row rows[] = {
      {"list", "list [--plugins DIR]"},
      {"corvane " + m, "corvane IN.obj OUT.obj [--range LO HI] [--json FILE]"},
      {"dravick " + m + " out", "dravick IN.obj OUTDIR [--keep] [--json FILE]"},
      {"quillan", "quillan IN.png OUT --frames C"},
      {"brisvel listener:MAX", "brisvel PRESS..."},
      {"demo", "demo OUTDIR"},
      {"scene add-dummy", "scene add-dummy SCENE [--at X,Y,Z]"},
      {"scene dump " + Quoted(scene), "scene dump SCENE [--json FILE]"},
      {"scene copy", "scene copy SCENE NAME [--name NEWNAME]"},
      {"scene import", "scene import SCENE MESH.obj|IN.gltf|IN.glb [--name NAME]"},
      {"scene export", "scene export SCENE OUT.gltf|OUT.glb [--helpers empties|lines]"},
      {"scene render", "scene render SCENE OUT.png"},
      {"scene pick", "scene pick SCENE X Y"},
      {"scene snap", "scene snap SCENE X Y"},
      {"scene bounds", "scene bounds SCENE NAME"},
  };
  for (const Row& row : rows) {
    for (const char* help : {"--help", "-h"}) {
      SCOPED_TRACE(row.command + " " + help);
      ProgramRun run = Plughost(row.command + " " + help);
      EXPECT_EQ(run.exitCode, 0);
      if (row.command.compare(0, 6, "scene ") == 0) {
        EXPECT_THAT(run.output, StartsWith("usage: plughost " + row.usage));
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
      } else {
        // A command's help is its section of the manual: the usage line, then an example.
        EXPECT_THAT(run.output, HasSubstr("\n    usage: plughost " + row.usage));
        EXPECT_THAT(run.output, HasSubstr("\n    example: plughost " +
                                          row.usage.substr(0, row.usage.find(' '))));
      }
      EXPECT_EQ(run.errors, "");
    }
  }
  for (const char* command : {"scene --help", "scene -h"}) {
    SCOPED_TRACE(command);
    ProgramRun run = Plughost(command);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_THAT(run.output, StartsWith("usage:\n"));
    EXPECT_THAT(run.output, HasSubstr("  plughost scene bounds SCENE NAME"));
    EXPECT_EQ(run.errors, "");
  }
  EXPECT_EQ(Sorted(folder.Names()), fixtures);
}

// Each row is a run that must fail: its exit code, its one line on standard error, and no file
// left behind in the folder, whose fixtures stay as they were.
namespace {
// Sets an environment variable, which the programs started from the test inherit, until the end
// of the scope.
class ScopedVariable {
 public:
  ScopedVariable(const wchar_t* name, const std::string& value) : name(name) {
    wchar_t old[MAX_PATH];
    DWORD length = GetEnvironmentVariableW(name, old, MAX_PATH);
    hadValue = length > 0 && length < MAX_PATH;
    if (hadValue) oldValue.assign(old, length);
    SetEnvironmentVariableW(name, WidePath(value).c_str());
  }
  ~ScopedVariable() { SetEnvironmentVariableW(name, hadValue ? oldValue.c_str() : nullptr); }

 private:
  const wchar_t* name;
  bool hadValue = false;
  std::wstring oldValue;
};

// The file names of the libraries the check cache of a plughost run holds.
std::vector<std::string> CheckedLibraries(const std::string& cachePath) {
  PluginCheckCache cache;
  ReadPluginCheckCache(cachePath, cache);
  std::vector<std::string> names;
  for (const PluginCheckCacheEntry& entry : cache.Entries())
    names.push_back(entry.key.path.substr(entry.key.path.find_last_of('\\') + 1));
  return Sorted(names);
}

void CopyFileTo(const std::string& from, const std::string& to) {
  ASSERT_TRUE(CopyFileW(WidePath(from).c_str(), WidePath(to).c_str(), FALSE)) << from;
}
}  // namespace

// A mesh or image command checks and loads only the library it runs: a library beside it that
// faults as it loads is not even checked (the check cache, kept here in a folder of the test's,
// shows what the check process found), a missing or refused library of its own is named as
// before (a file that is no DLL is refused before any check), and plughost list still checks
// the whole folder.
TEST(PluginFolderTest, ACommandChecksAndLoadsOnlyItsOwnLibrary) {
  TempFolder folder;
  for (const char* name : {"plughost.exe", "hostsdk.dll"})
    CopyFileTo(ExecutableFolder() + "\\" + name, folder.File(name));
  const std::string plugins = folder.File("plugins");
  ASSERT_TRUE(CreateDirectoryW(WidePath(plugins).c_str(), nullptr));
  CopyFileTo(DefaultPluginFolder() + "\\corvane.dlu", plugins + "\\corvane.dlu");
  CopyFileTo(FixtureFolder("isolation") + "\\faultdllmain.dlu", plugins + "\\faultdllmain.dlu");
  CopyFileTo(FixtureFolder("isolation") + "\\notadll.dlu", plugins + "\\dravick.dlu");
  ScopedVariable appData(L"LOCALAPPDATA", folder.File("appdata"));
  const std::string cache = folder.File("appdata\\Vornak\\plughost\\plugin-checks.txt");
  const std::string plughost = Quoted(folder.File("plughost.exe"));
  const std::string mesh = Quoted(folder.Write("in.obj", kTwoQuads));
  const std::string out = Quoted(folder.File("out.obj"));

  ProgramRun corvane = RunProgram(plughost + " corvane " + mesh + " " + out);
  EXPECT_EQ(corvane.exitCode, 0) << corvane.errors;
  EXPECT_EQ(CheckedLibraries(cache), std::vector<std::string>{"corvane.dlu"});

  ProgramRun dravick = RunProgram(plughost + " dravick " + mesh + " " + Quoted(folder.File("d")));
  EXPECT_EQ(dravick.exitCode, 1);
  EXPECT_THAT(dravick.errors, StartsWith("plughost: dravick: dravick.dlu was refused: "));
  ASSERT_TRUE(DeleteFileW(WidePath(plugins + "\\corvane.dlu").c_str()));
  ProgramRun missing = RunProgram(plughost + " corvane " + mesh + " " + out);
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.errors, "plughost: corvane: corvane.dlu is not in the plug-in folder\n");

  ProgramRun list = RunProgram(plughost + " list");
  EXPECT_EQ(list.exitCode, 1);
  EXPECT_THAT(list.output, HasSubstr("refused faultdllmain.dlu: "));
  EXPECT_EQ(CheckedLibraries(cache), (std::vector<std::string>{"corvane.dlu", "faultdllmain.dlu"}));
}

TEST_F(CommandRulesTest, FailuresExitWithTheirCodeAndOneLineAndLeaveNoFile) {
  const std::string m = Quoted(mesh), p = Quoted(picture), s = Quoted(scene);
  auto file = [&](const std::string& name) { return folder.File(name); };
  auto device = [&](const std::string& path, const std::string& name) {
    return path + ": " + name + " is a reserved device name";
  };
  const std::string missingFolder = file("missing\\out.obj");
  const std::string link = file("link.scene");
  ASSERT_TRUE(CreateHardLinkW(WidePath(link).c_str(), WidePath(scene).c_str(), nullptr));
  ASSERT_TRUE(CopyFileW(WidePath(picture).c_str(), WidePath(file("frame1.png")).c_str(), TRUE));
  fixtures = Sorted(folder.Names());
  const std::string pathNotFound = SystemReason(ERROR_PATH_NOT_FOUND);
  struct Row {
    std::string arguments;
    int exitCode;
    std::string errors;  // after "plughost: "
  };
  const Row rows[] = {
      // Reserved device names, as inputs, outputs, folders and --json, in any case.
      {"corvane NUL " + Quoted(file("out.obj")), 2, "corvane: " + device("NUL", "NUL")},
      {"corvane " + m + " " + Quoted(file("Con.obj")), 2,
       "corvane: " + device(file("Con.obj"), "Con.obj")},
      {"corvane " + m + " " + Quoted(file("out.obj")) + " --json " + Quoted(file("aux.json")), 2,
       "corvane: " + device(file("aux.json"), "aux.json")},
      {"dravick " + m + " " + Quoted(file("lpt1")), 2, "dravick: " + device(file("lpt1"), "lpt1")},
      {"dravick " + m + " " + Quoted(file("com9.pieces")), 2,
       "dravick: " + device(file("com9.pieces"), "com9.pieces")},
      {"quillan " + p + " " + Quoted(file("prn.png")) + " --frames 1 --frame 0", 2,
       "quillan: " + device(file("prn.png"), "prn.png")},
      {"quillan " + p + " " + Quoted(file("f%d.png")) + " --frames 1 --mask nul.png", 2,
       "quillan: " + device("nul.png", "nul.png")},
      {"brisvel listener:MAX --screenshot " + Quoted(file("nul\\screen.png")), 2,
       "brisvel: " + device(file("nul\\screen.png"), "nul")},
      {"scene add-dummy " + Quoted(file("AUX.scene")), 2,
       "scene add-dummy: " + device(file("AUX.scene"), "AUX.scene")},
      {"scene import " + s + " con.obj", 2, "scene import: " + device("con.obj", "con.obj")},
      {"scene pick CON 1 2", 2, "scene pick: " + device("CON", "CON")},
      {"scene render " + s + " " + Quoted(file("lpt2.png")), 2,
       "scene render: " + device(file("lpt2.png"), "lpt2.png")},
      {"list --plugins nul", 2, "list: nul: nul is a reserved device name"},
      {"demo " + Quoted(file("con")), 2, "demo: " + device(file("con"), "con")},
      // --json that names an input or an output of the same command.
      {"corvane " + m + " " + Quoted(file("out.obj")) + " --json " + Quoted(file("IN.OBJ")), 2,
       "corvane: --json names the input " + mesh},
      {"corvane " + m + " " + Quoted(file("out.obj")) + " --json " + Quoted(file("out.obj")), 2,
       "corvane: --json names the output " + file("out.obj")},
      {"dravick " + m + " " + Quoted(file("pieces")) + " --json " + Quoted(file("pieces")), 2,
       "dravick: --json names the output " + file("pieces")},
      {"dravick " + m + " " + Quoted(folder.Path()) + " --json " + Quoted(file("in_ID_2.obj")), 2,
       "dravick: --json names the output " + folder.Path() + "\\in_ID_2.obj"},
      {"brisvel listener:MAX --screenshot " + Quoted(file("x.png")) + " --json " +
           Quoted(file("x.png")),
       2, "brisvel: --json names the output " + file("x.png")},
      {"scene dump " + s + " --json " + s, 2, "scene dump: --json names the input " + scene},
      // An output that is an input: the same name, another case, a second link to the file.
      {"scene render " + s + " " + s, 2,
       "scene render: the output " + scene + " is the input " + scene},
      {"scene render " + s + " " + Quoted(file("S.SCENE")), 2,
       "scene render: the output " + file("S.SCENE") + " is the input " + scene},
      {"scene render " + s + " " + Quoted(link), 2,
       "scene render: the output " + link + " is the input " + scene},
      {"scene import " + s + " " + Quoted(file("S.scene")), 2,
       "scene import: the output " + scene + " is the input " + file("S.scene")},
      {"corvane " + m + " " + Quoted(file("IN.obj")), 2,
       "corvane: the output " + file("IN.obj") + " is the input " + mesh},
      {"quillan " + p + " " + Quoted(file("In.png")) + " --frames 1 --frame 0", 2,
       "quillan: the output " + file("In.png") + " is the input " + picture},
      {"quillan " + p + " " + Quoted(file("frame%d.png")) + " --frames 2 --mask " +
           Quoted(file("frame1.png")),
       2, "quillan: the output " + file("frame1.png") + " is the input " + file("frame1.png")},
      // Frame counts.
      {"quillan " + p + " " + Quoted(file("f.png")) + " --frames -5 --frame 0", 2,
       "quillan: --frames takes a whole number of frames from 1 to 1000000000"},
      {"quillan " + p + " " + Quoted(file("f.png")) + " --frames 0 --frame 0", 2,
       "quillan: --frames takes a whole number of frames from 1 to 1000000000"},
      // Outputs that cannot be written, with the path and the system's reason.
      {"corvane " + m + " " + Quoted(missingFolder), 2,
       "corvane: cannot write " + missingFolder + ": " + pathNotFound},
      {"corvane " + m + " " + Quoted(file("out.obj")) + " --json " + Quoted(file("no\\r.json")), 2,
       "corvane: cannot write " + file("no\\r.json") + ": " + pathNotFound},
      // dravick makes OUTDIR with its parents, and removes them again when the run fails.
      {"dravick " + m + " " + Quoted(file("no\\pieces")) + " --json " +
           Quoted(file("neither\\r.json")),
       2, "dravick: cannot write " + file("neither\\r.json") + ": " + pathNotFound},
      {"quillan " + p + " " + Quoted(missingFolder + "%d.png") + " --frames 2", 2,
       "quillan: cannot write " + missingFolder + "0.png: " + pathNotFound},
      {"scene dump " + s + " --json " + Quoted(missingFolder), 2,
       "scene dump: cannot write " + missingFolder + ": " + pathNotFound},
      {"scene render " + s + " " + Quoted(missingFolder + ".png"), 2,
       "scene render: cannot write " + missingFolder + ".png: " + pathNotFound},
      // The operation refused, with its reason.
      {"corvane " + m + " " + Quoted(file("out.obj")) + " --range 5 5", 1,
       "corvane: fewer than two material IDs in range 5..5"},
      {"quillan " + p + " " + Quoted(file("f.png")) + " --frames 1 --frame 0 --mask " +
           Quoted(shortMask),
       1,
       "quillan: the filter stopped on frame 0: the mask " + shortMask +
           " (3 x 1 pixels) has fewer lines than the frame (3 x 2 pixels)"},
      {"scene copy " + s + " Nobody", 1, "scene copy: no node named Nobody in " + scene},
      // Names that are taken, a file that is no scene, and limits the messages name.
      {"scene add-dummy " + s + " --name Dummy01", 1,
       "scene add-dummy: a node named Dummy01 is already in " + scene},
      {"scene copy " + s + " Dummy01 --name Dummy01", 1,
       "scene copy: a node named Dummy01 is already in " + scene},
      {"scene import " + s + " " + m + " --name Dummy01", 1,
       "scene import: a node named Dummy01 is already in " + scene},
      {"scene dump " + p, 2,
       "scene dump: " + picture +
           ": offset 0: chunk 0x5089 is not a scene chunk (0x4353): this is not a scene file"},
      {"scene render " + s + " " + Quoted(file("z.png")) + " --zoom 1e-38", 2,
       "scene render: --zoom takes a number from 0.0001 to 100000 (world units per pixel)"},
      {"scene create-dummy " + s + " --drag 1,1 2,2 --zoom 200000", 2,
       "scene create-dummy: --zoom takes a number from 0.0001 to 100000 (world units per pixel)"},
      {"quillan " + p + " " + Quoted(file("f.png")) + " --frames 1 --frame 1000000001", 2,
       "quillan: --frame takes a whole frame number from -1000000000 to 1000000000"},
      {"scene pick " + s + " 1 2 --circle 2000000", 2,
       "scene pick: --circle takes a radius of pixels from 0 to 1048576"},
  };
  const std::string sceneBytes = ReadTextFile(scene);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.arguments);
    ProgramRun run = Plughost(row.arguments);
    EXPECT_EQ(run.exitCode, row.exitCode);
    EXPECT_EQ(run.errors, "plughost: " + row.errors + "\n");
    EXPECT_EQ(Sorted(folder.Names()), fixtures) << "nothing new is left";
  }
  EXPECT_EQ(ReadTextFile(scene), sceneBytes);
  EXPECT_EQ(ReadTextFile(mesh), kTwoQuads);
}

// The second frame cannot take the place of a folder: the first frame, written before it, is
// not left behind, and an old first frame is as it was.
TEST_F(CommandRulesTest, AFrameThatCannotBeWrittenTakesTheOthersWithIt) {
  folder.Write("f0.png", "an old frame");
  ASSERT_TRUE(CreateDirectoryW(WidePath(folder.File("f1.png")).c_str(), nullptr));
  const std::vector<std::string> before = Sorted(folder.Names());
  ProgramRun run =
      Plughost("quillan " + Quoted(picture) + " " + Quoted(folder.File("f%d.png")) + " --frames 3");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_THAT(run.errors, StartsWith("plughost: quillan: cannot write " + folder.File("f1.png")));
  EXPECT_EQ(Sorted(folder.Names()), before);
  EXPECT_EQ(ReadTextFile(folder.File("f0.png")), "an old frame");
}

// Names in Cyrillic and Chinese lie outside any one ANSI code page: every command reaches them,
// and the JSON holds them as UTF-8.
TEST_F(CommandRulesTest, NamesOutsideTheAnsiCodePageReachTheirFiles) {
  const std::string model = "\xD0\xBC\xD0\xBE\xD0\xB4\xD0\xB5\xD0\xBB\xD1\x8C";  // "model"
  const std::string chinese = "\xE6\xA8\xA1\xE5\x9E\x8B";
  const std::string in = folder.Write(model + ".obj", kTwoQuads);
  const std::string out = folder.File(chinese + ".obj");
  ProgramRun corvane = Plughost("corvane " + Quoted(in) + " " + Quoted(out) + " --json " +
                                Quoted(folder.File(chinese + ".json")));
  EXPECT_EQ(corvane.exitCode, 0) << corvane.errors;
  EXPECT_THAT(ReadTextFile(out), HasSubstr("usemtl red\n"));

  const std::string pieces = folder.File(chinese);
  ProgramRun dravick = Plughost("dravick " + Quoted(in) + " " + Quoted(pieces) + " --json " +
                                Quoted(folder.File(model + ".json")));
  EXPECT_EQ(dravick.exitCode, 0) << dravick.errors;
  EXPECT_THAT(folder.Names(chinese),
              UnorderedElementsAreArray({model + "_ID_1.obj", model + "_ID_2.obj"}));
  EXPECT_THAT(ReadTextFile(folder.File(model + ".json")),
              HasSubstr("{\"name\": \"" + model + "_ID_1\""));

  const std::string picture2 = folder.File(chinese + ".png");
  ASSERT_TRUE(CopyFileW(WidePath(picture).c_str(), WidePath(picture2).c_str(), FALSE));
  ProgramRun quillan = Plughost("quillan " + Quoted(picture2) + " " +
                                Quoted(folder.File(model + "%d.pam")) + " --frames 1");
  EXPECT_EQ(quillan.exitCode, 0) << quillan.errors;
  EXPECT_NE(ReadTextFile(folder.File(model + "0.pam")), "");

  const std::string scene2 = folder.File(model + ".scene");
  ProgramRun imported = Plughost("scene import " + Quoted(scene2) + " " + Quoted(in));
  EXPECT_EQ(imported.exitCode, 0) << imported.errors;
  EXPECT_EQ(imported.output, model + "\n");
  ProgramRun dump = Plughost("scene dump " + Quoted(scene2));
  EXPECT_THAT(dump.output, HasSubstr("node \"" + model + "\""));

  // The loader finds, checks and loads a library in a folder of such a name.
  const std::string plugins = folder.File(chinese + " plugins");
  ASSERT_TRUE(CreateDirectoryW(WidePath(plugins).c_str(), nullptr));
  ASSERT_TRUE(CopyFileW(WidePath(DefaultPluginFolder() + "\\corvane.dlu").c_str(),
                        WidePath(plugins + "\\" + model + ".dlu").c_str(), FALSE));
  ProgramRun list = Plughost("list --plugins " + Quoted(plugins));
  EXPECT_EQ(list.exitCode, 0) << list.output << list.errors;
  EXPECT_THAT(list.output, HasSubstr("kind=utility"));
}
