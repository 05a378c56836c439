// The plug-in loader against small fixture libraries, and plughost list on the command line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host.h"
#include "loader_fixtures.h"
#include "run_program.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// One good library beside two bad ones: LoadFolder returns false as soon as something in the
// folder is refused, even though good.dlu is loaded and usable. A caller must not take false to
// mean that nothing was loaded.
TEST(PluginLoader, RefusesWrongVersionAndOrdinalsAndLoadsTheRest) {
  PluginLoader loader;
  EXPECT_FALSE(loader.LoadFolder(FixtureFolder("mixed")));
  // An ASSERT, because the next line takes element 0, which does not exist when nothing was
  // loaded.
  ASSERT_EQ(loader.Loaded().size(), 1u);
  const LoadedPlugin& good = loader.Loaded()[0];
  EXPECT_EQ(good.fileName, "good.dlu");
  EXPECT_EQ(good.kind, PluginKind::Utility);
  // This call and ClassName below run code inside the mapped library, so the loader must still be
  // alive here: its destructor unloads what it loaded.
  EXPECT_EQ(good.LibVersion(), 0x0BB80700u);
  EXPECT_STREQ(good.classDesc->ClassName(), "Fixture");
  EXPECT_EQ(loader.Refused().size(), 2u);
  EXPECT_EQ(ReasonFor(loader, "wrongversion.dlu"), "version 0x0BB80600, expected 0x0BB80700");
  EXPECT_EQ(ReasonFor(loader, "wrongordinals.dlu"), "LibClassDesc is not at ordinal 3");
}

TEST(PluginLoader, RefusesMissingExportsWrongKindsAndNoDescriptor) {
  PluginLoader loader;
  EXPECT_FALSE(loader.LoadFolder(FixtureFolder("refusals")));
  EXPECT_TRUE(loader.Loaded().empty());
  EXPECT_EQ(ReasonFor(loader, "noversion.dlo"), "does not export LibVersion");
  // The extension decides which superclass is expected. 0x1020 is what the utility good.dlu
  // reports too, but under .flt the loader wants 0x0E00, so the same value is refused.
  EXPECT_EQ(ReasonFor(loader, "wrongkind.flt"),
            "class superclass 0x00001020 is not a image filter (0x00000E00)");
  EXPECT_EQ(ReasonFor(loader, "nodescriptor.dlu"), "LibClassDesc(0) returned no class descriptor");
}

// The inner block ends the loader's life before the last check. GetModuleHandleA looks through the
// whole process, so another live loader holding a good.dlu would make that check fail.
TEST(PluginLoader, RefusedLibrariesAreUnloaded) {
  {
    PluginLoader loader;
    loader.LoadFolder(FixtureFolder("mixed"));
    EXPECT_EQ(GetModuleHandleA("wrongversion.dlu"), nullptr);
    EXPECT_NE(GetModuleHandleA("good.dlu"), nullptr);
  }
  EXPECT_EQ(GetModuleHandleA("good.dlu"), nullptr) << "the loader unloads what it loaded";
}

// A command that runs one plug-in loads it alone, and finds it missing exactly when LoadFolder
// would not have loaded it under that name.
TEST(PluginLoader, LoadsOneLibraryOfAFolderAlone) {
  struct Row {
    const char* folder;
    const char* fileName;
    std::vector<std::string> loaded;
    std::vector<std::string> refused;
  };
  const Row rows[] = {
      {"mixed", "good.dlu", {"good.dlu"}, {}},
      {"mixed", "wrongversion.dlu", {}, {"wrongversion.dlu"}},
      {"mixed", "absent.dlu", {}, {}},
      {"mixed", "GOOD.dlu", {}, {}},  // LoadFolder keeps the name the folder gives
      {"no such folder", "good.dlu", {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.folder) + " " + row.fileName);
    PluginLoader loader;
    // False means a refusal and nothing else. An absent file, a name in other case or an absent
    // folder gives true with both lists empty, so a caller has to look in Loaded() to learn that
    // the plug-in is missing.
    EXPECT_EQ(loader.LoadFromFolder(FixtureFolder(row.folder), row.fileName), row.refused.empty());
    std::vector<std::string> loaded, refused;
    for (const LoadedPlugin& plugin : loader.Loaded()) loaded.push_back(plugin.fileName);
    for (const RefusedPlugin& plugin : loader.Refused()) refused.push_back(plugin.fileName);
    EXPECT_EQ(loaded, row.loaded);
    EXPECT_EQ(refused, row.refused);
  }
}

// hostsdk.dll is turned down for its extension, while missing.dlu has a known one and so gets as
// far as the attempt to read it. Both calls return false and leave a reason under the bare file
// name, without the folder.
TEST(PluginLoader, FilesThatAreNoPluginsAreRefused) {
  PluginLoader loader;
  EXPECT_FALSE(loader.LoadFile(ExecutableFolder() + "\\hostsdk.dll"));
  EXPECT_FALSE(loader.LoadFile(ExecutableFolder() + "\\missing.dlu"));
  EXPECT_EQ(ReasonFor(loader, "hostsdk.dll"), "the file extension names no plug-in kind");
  EXPECT_EQ(ReasonFor(loader, "missing.dlu"), "cannot be read (the file does not exist)");
}

TEST(PlughostList, PrintsTheGoodLibraryAndTwoRefusalsAndExitsOne) {
  ProgramRun run = RunProgram("plughost.exe list --plugins fixtures\\mixed");
  EXPECT_EQ(run.exitCode, 1);
  // Output is matched by substring, so the order in which the folder's libraries are printed does
  // not matter, but the order of fields within a line does.
  EXPECT_THAT(run.output, HasSubstr("good.dlu  kind=utility  description=\"Loader fixture\"  "
                                    "class=\"Fixture\"  category=\"Fixtures\"  superclass=0x1020  "
                                    "classid=0x11111111,0x22222222  version=0x0BB80700"));
  EXPECT_THAT(run.output,
              HasSubstr("refused wrongversion.dlu: version 0x0BB80600, expected 0x0BB80700"));
  EXPECT_THAT(run.output, HasSubstr("refused wrongordinals.dlu: LibClassDesc is not at ordinal 3"));
}

// Exit code 2 stands for a command that could not do its work, apart from 1, which means libraries
// were refused. The last row names an existing file, which must be told from a path that does not
// exist.
TEST(PlughostList, BadUsageAndAMissingFolderExitTwoWithOneLineOnStandardError) {
  struct Row {
    const char* commandLine;
    const char* errors;
  };
  const Row rows[] = {
      {"plughost.exe list --frobnicate", "plughost: list: unexpected argument --frobnicate\n"},
      {"plughost.exe list --plugins", "plughost: list: --plugins needs a folder\n"},
      {"plughost.exe list --plugins C:\\no\\such\\folder",
       "plughost: list: C:\\no\\such\\folder: no such folder\n"},
      {"plughost.exe list --plugins plughost.exe", "plughost: list: plughost.exe: not a folder\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.commandLine);
    ProgramRun run = RunProgram(row.commandLine);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.errors, row.errors);
    // Nothing may reach standard output on these errors, so a script that reads the list never
    // sees part of one.
    EXPECT_EQ(run.output, "");
  }
  EXPECT_EQ(RunProgram("plughost.exe").exitCode, 2);
  EXPECT_EQ(RunProgram("plughost.exe nonsense").exitCode, 2);
}

TEST(PlughostList, HelpPrintsTheUsageOnStandardOutput) {
  for (const char* commandLine : {"plughost.exe list --help", "plughost.exe list -h"}) {
    SCOPED_TRACE(commandLine);
    ProgramRun run = RunProgram(commandLine);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_THAT(run.output, HasSubstr("plughost list [--plugins DIR]\n"));
    EXPECT_EQ(run.errors, "");
  }
}

// A quote or backslash gets a backslash before it, and a control or non-ASCII byte becomes \x with
// two hex digits: a tab is \x09, a line feed \x0A. Without this a description could break its line
// or end its quoted field early. The 1500 x's show that a long text is printed whole.
TEST(PlughostList, EscapesTextsAndCutsNoLine) {
  ProgramRun run = RunProgram("plughost.exe list --plugins fixtures\\texts");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_THAT(run.output, HasSubstr("oddtexts.dlu  kind=utility  description=\"say \\\"hi\\\" "
                                    "C:\\\\dir\\x09tab\\x0Aline \\xE9 " +
                                    std::string(1500, 'x') + "\"  class=\"Fixture\"  "));
  // The version is the last field, so finding it with its line end shows that the long description
  // did not push out the rest of the line.
  EXPECT_THAT(run.output, HasSubstr("version=0x0BB80700\n"));
}
