// Plug-in isolation: every library is checked in a child process before the host loads it, and
// what the checks found is kept in a cache that a damaged file cannot talk round.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host.h"
#include "loader_fixtures.h"
#include "run_program.h"
#include "temp_files.h"

#define XXH_INLINE_ALL
#include "xxhash.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {
bool WasLoaded(const PluginLoader& loader, const std::string& fileName) {
  for (const LoadedPlugin& plugin : loader.Loaded())
    if (plugin.fileName == fileName) return true;
  return false;
}

// The build's check program and a cache of the test's own.
PluginCheckSettings TestSettings(const TempFolder& folder) {
  PluginCheckSettings settings = DefaultPluginCheckSettings();
  settings.cachePath = folder.File("cache\\plugin-checks.txt");
  return settings;
}

// Settings whose check program does not exist: whatever the loader takes now, it took from the
// cache.
PluginCheckSettings CacheOnlySettings(const TempFolder& folder) {
  PluginCheckSettings settings = TestSettings(folder);
  settings.checkProgram = folder.File("no-check-program.exe");
  return settings;
}

void CopyInto(const std::string& source, const std::string& folder) {
  std::string target = folder + "\\" + source.substr(source.find_last_of('\\') + 1);
  ASSERT_TRUE(CopyFileA(source.c_str(), target.c_str(), FALSE)) << source;
}

// A folder with copies of the build's five plug-ins and one library of fixtures/isolation.
void MakePluginFolderWith(const std::string& folder, const std::string& fixture) {
  CreateDirectoryA(folder.c_str(), nullptr);
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((DefaultPluginFolder() + "\\*").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      CopyInto(DefaultPluginFolder() + "\\" + found.cFileName, folder);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  CopyInto(FixtureFolder("isolation") + "\\" + fixture, folder);
}

void MakePluginFolderWithAFault(const std::string& folder) {
  MakePluginFolderWith(folder, "faultclassdesc.dlu");
}

// A copy of the program with its own plug-in folder, and an OBJ file that corvane can select in.
struct ProgramCopy {
  explicit ProgramCopy(const std::string& fixture) {
    CopyInto(ExecutableFolder() + "\\plughost.exe", folder.Path());
    CopyInto(ExecutableFolder() + "\\hostsdk.dll", folder.Path());
    MakePluginFolderWith(folder.File("plugins"), fixture);
    mesh = folder.Write("quads.obj",
                        "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nv 2 0 0\nv 2 1 0\n"
                        "usemtl red\nf 1 2 4 3\nusemtl blue\nf 2 5 6 4\n");
  }
  ProgramRun Run(const std::string& arguments) const {
    return RunProgram("\"" + folder.File("plughost.exe") + "\" " + arguments);
  }
  ProgramRun RunCorvane() const {
    return Run("corvane \"" + mesh + "\" \"" + folder.File("out.obj") + "\"");
  }
  TempFolder folder;
  std::string mesh;
};

std::string HexText(uint64_t value) {
  char text[17];
  snprintf(text, sizeof(text), "%08X%08X", (unsigned)(value >> 32), (unsigned)value);
  return text;
}

FILETIME WriteTimeOf(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  EXPECT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) << path;
  return data.ftLastWriteTime;
}

void SetWriteTime(const std::string& path, const FILETIME& time) {
  HANDLE file =
      CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
  EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &time));
  CloseHandle(file);
}

// Copies `source` over `target` and gives it the time `target` had, as `cp -p` of a file of
// that time, an archive's extraction or a build that keeps times would.
void CopyKeepingTime(const std::string& source, const std::string& target) {
  FILETIME old = WriteTimeOf(target);
  ASSERT_TRUE(CopyFileA(source.c_str(), target.c_str(), FALSE)) << source;
  SetWriteTime(target, old);
}

// What the libraries of fixtures/isolation are refused for (each reason begins so).
struct Refusal {
  const char* fileName;
  const char* problem;
};
const Refusal kIsolationRefusals[] = {
    {"falsedllmain.dlu", "DllMain returned FALSE"},
    {"faultclassdesc.dlu", "crashed in LibClassDesc (access violation)"},
    {"faultclassname.dlu", "crashed in ClassDesc::ClassName (access violation)"},
    {"faultdescription.dlu", "crashed in LibDescription (access violation)"},
    {"faultdllmain.dlu", "crashed in DllMain (access violation)"},
    {"faultnumberclasses.dlu", "crashed in LibNumberClasses (access violation)"},
    {"faultversion.dlu", "crashed in LibVersion (access violation)"},
    {"notadll.dlu", "not a 32-bit Windows DLL"},
    {"throwclassdesc.dlu", "threw a C++ exception in LibClassDesc"},
    {"truncated.dlu", "truncated (4096 bytes, needs at least "},
    {"x64.dlu", "not a 32-bit Windows DLL (built for x64)"},
};
}  // namespace

TEST(PluginIsolation, RefusesWhatFaultsThrowsOrIsNoDllAndLoadsTheRest) {
  TempFolder folder;
  PluginLoader loader(TestSettings(folder));
  EXPECT_FALSE(loader.LoadFolder(FixtureFolder("isolation")));
  ASSERT_EQ(loader.Loaded().size(), 1u);
  EXPECT_EQ(loader.Loaded()[0].fileName, "good.dlu");
  EXPECT_EQ(loader.Refused().size(), sizeof(kIsolationRefusals) / sizeof(kIsolationRefusals[0]));
  for (const Refusal& refusal : kIsolationRefusals) {
    SCOPED_TRACE(refusal.fileName);
    EXPECT_THAT(ReasonFor(loader, refusal.fileName), StartsWith(refusal.problem));
    EXPECT_EQ(GetModuleHandleA(refusal.fileName), nullptr) << "never loaded into the host";
  }
}

TEST(PluginIsolation, StopsADllMainThatNeverReturnsAndChecksItAgainNextTime) {
  TempFolder folder;
  PluginCheckSettings settings = TestSettings(folder);
  settings.timeoutMs = 300;
  {
    PluginLoader loader(settings);
    EXPECT_FALSE(loader.LoadFolder(FixtureFolder("hang")));
    EXPECT_EQ(ReasonFor(loader, "hangdllmain.dlu"), "did not return from DllMain within 300 ms");
  }
  // A timeout may come from a busy machine: it is not kept.
  PluginLoader later(CacheOnlySettings(folder));
  EXPECT_FALSE(later.LoadFolder(FixtureFolder("hang")));
  EXPECT_THAT(ReasonFor(later, "hangdllmain.dlu"), StartsWith("cannot be checked: "));
}

TEST(PluginIsolation, TheTimeoutIsForEachCallNotForTheWholeCheck) {
  TempFolder folder;
  PluginCheckSettings settings = TestSettings(folder);
  settings.timeoutMs = 1000;  // DllMain, LibVersion and LibClassDesc take 400 ms each
  PluginLoader loader(settings);
  EXPECT_TRUE(loader.LoadFolder(FixtureFolder("slow"))) << ReasonFor(loader, "slowcalls.dlu");
}

TEST(PluginIsolation, ASecondStartTakesWhatTheFirstFoundUntilAFileChanges) {
  TempFolder folder;
  std::string plugins = folder.File("plugins");
  CreateDirectoryA(plugins.c_str(), nullptr);
  CopyInto(FixtureFolder("isolation") + "\\good.dlu", plugins);
  CopyInto(FixtureFolder("isolation") + "\\faultclassdesc.dlu", plugins);
  const char* const crashed = "crashed in LibClassDesc (access violation)";
  {
    PluginLoader first(TestSettings(folder));
    first.LoadFolder(plugins);
    EXPECT_TRUE(WasLoaded(first, "good.dlu"));
    EXPECT_EQ(ReasonFor(first, "faultclassdesc.dlu"), crashed);
  }
  {
    PluginLoader second(CacheOnlySettings(folder));
    second.LoadFolder(plugins);
    EXPECT_TRUE(WasLoaded(second, "good.dlu")) << ReasonFor(second, "good.dlu");
    EXPECT_EQ(ReasonFor(second, "faultclassdesc.dlu"), crashed);
  }
  // A new write time makes it another file, which must be checked again.
  FILETIME later = {0x12345678, 0x01D00000};
  SetWriteTime(plugins + "\\good.dlu", later);
  PluginLoader third(CacheOnlySettings(folder));
  third.LoadFolder(plugins);
  EXPECT_EQ(ReasonFor(third, "good.dlu"), "cannot be checked: the check program " +
                                              folder.File("no-check-program.exe") + " is missing");
  EXPECT_EQ(ReasonFor(third, "faultclassdesc.dlu"), crashed);
}

TEST(PluginIsolation, ADamagedCacheNeverLetsALibraryInUnchecked) {
  TempFolder folder;
  std::string plugins = folder.File("plugins");
  CreateDirectoryA(plugins.c_str(), nullptr);
  CopyInto(FixtureFolder("isolation") + "\\good.dlu", plugins);
  std::string path = plugins + "\\good.dlu";
  WIN32_FILE_ATTRIBUTE_DATA data;
  ASSERT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data));
  const std::string time = HexText((uint64_t)data.ftLastWriteTime.dwHighDateTime << 32 |
                                   data.ftLastWriteTime.dwLowDateTime);
  const std::string bytes = ReadTextFile(path);
  const std::string hash = HexText(XXH3_64bits(bytes.data(), bytes.size()));
  // The hash of the same number of other bytes: the faulting library, as if copied over it.
  const std::string other = ReadTextFile(FixtureFolder("isolation") + "\\faultclassdesc.dlu");
  ASSERT_EQ(other.size(), bytes.size());
  const std::string otherHash = HexText(XXH3_64bits(other.data(), other.size()));
  const std::string header = "plughost plug-in checks 2\n";
  const std::string size = std::to_string(data.nFileSizeLow);
  const std::string place = path + "\t" + size + "\t" + time + "\t";
  const std::string key = place + hash + "\t";
  std::string randomBytes;
  for (unsigned i = 0, x = 12345; i < 4096; i++)
    randomBytes += (char)((x = x * 1103515245 + 12345) >> 16);
  struct Row {
    const char* name;
    std::string cache;
    bool loaded;
  };
  const Row rows[] = {
      {"a sound entry", header + key + "ok\n", true},
      {"no header", key + "ok\n", false},
      {"the header before content hashes", "plughost plug-in checks 1\n" + place + "ok\n", false},
      {"another header", "plughost plug-in checks 3\n" + key + "ok\n", false},
      {"the same size and time with other bytes", header + place + otherHash + "\tok\n", false},
      {"an ok line written by hand", header + place + "0000000000000000\tok\n", false},
      {"no hash", header + place + "ok\n", false},
      {"a truncated line", header + key.substr(0, key.size() - 5), false},
      {"a truncated line then a sound one",
       header + place + hash.substr(0, 7) + "\n" + key + "ok\n", true},
      {"another size", header + path + "\t" + size + "0\t" + time + "\t" + hash + "\tok\n", false},
      {"another time", header + path + "\t" + size + "\t0000000000000000\t" + hash + "\tok\n",
       false},
      {"another path", header + path + "x\t" + size + "\t" + time + "\t" + hash + "\tok\n", false},
      {"the path twice", header + key + "ok\n" + key + "ok\n", false},
      {"a carriage return", header + key + "ok\r\n", false},
      {"no line end", header + key + "ok", false},
      {"an extra field", header + key + "ok\textra\n", false},
      {"a size that overflows",
       header + path + "\t99999999999999999999\t" + time + "\t" + hash + "\tok\n", false},
      {"a refusal with a control byte", header + key + "refused\tbad\x01reason\n", false},
      {"random bytes", randomBytes, false},
      {"larger than any cache", header + key + "ok\n" + std::string(1024 * 1024, '\n'), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CreateDirectoryA(folder.File("cache").c_str(), nullptr);
    folder.Write("cache\\plugin-checks.txt", row.cache);
    PluginLoader loader(CacheOnlySettings(folder));
    loader.LoadFolder(plugins);
    EXPECT_EQ(WasLoaded(loader, "good.dlu"), row.loaded);
    if (!row.loaded) {
      EXPECT_THAT(ReasonFor(loader, "good.dlu"), StartsWith("cannot be checked: "));
    }
  }
}

TEST(PlughostList, ListsTheFiveAndRefusesALibraryThatFaultsInLibClassDesc) {
  TempFolder folder;
  const std::string plugins = folder.File("my plug-ins");  // a space for the check's command line
  MakePluginFolderWithAFault(plugins);
  ProgramRun run = RunProgram("plughost.exe list --plugins \"" + plugins + "\"");
  EXPECT_EQ(run.exitCode, 1);
  for (const char* fileName :
       {"brisvel.dlu", "corvane.dlu", "dravick.dlu", "fennock.dlo", "quillan.flt"})
    EXPECT_THAT(run.output, HasSubstr(std::string(fileName) + "  kind="));
  EXPECT_THAT(run.output,
              HasSubstr("refused faultclassdesc.dlu: crashed in LibClassDesc (access violation)"));
  EXPECT_EQ(run.errors, "plughost: list: 1 of 6 libraries refused\n");
}

TEST(PlughostList, GivesEveryRefusedLibraryItsReason) {
  ProgramRun run = RunProgram("plughost.exe list --plugins fixtures\\isolation");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.output, HasSubstr("good.dlu  kind=utility"));
  for (const Refusal& refusal : kIsolationRefusals)
    EXPECT_THAT(run.output,
                HasSubstr(std::string("refused ") + refusal.fileName + ": " + refusal.problem));
}

TEST(PlughostList, RefusesADllMainThatNeverReturnsAfterFiveSeconds) {
  ProgramRun run = RunProgram("plughost.exe list --plugins fixtures\\hang");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output, "refused hangdllmain.dlu: did not return from DllMain within 5 s\n");
}

// Every command loads the plug-in folder beside the program, so a copy of the program with its
// own folder shows that the loader's refusal does not stop the command.
TEST(PlughostCorvane, RunsWithALibraryThatFaultsInThePluginFolder) {
  ProgramCopy copy("faultclassdesc.dlu");
  ProgramRun run = copy.RunCorvane();
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_THAT(ReadTextFile(copy.folder.File("out.obj")), HasSubstr("v 1 0 0 1 1 1\n"));
}

// A library that faults, copied over a checked one of the same size and given its old time: the
// check cache knows it by its content, so it is checked again and refused, and no command dies.
TEST(PlughostList, ALibraryCopiedOverACheckedOneKeepingSizeAndTimeIsCheckedAgain) {
  ProgramCopy copy("good.dlu");
  ProgramRun first = copy.Run("list");
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  EXPECT_THAT(first.output, HasSubstr("good.dlu  kind=utility"));
  CopyKeepingTime(FixtureFolder("isolation") + "\\faultclassdesc.dlu",
                  copy.folder.File("plugins\\good.dlu"));
  ProgramRun second = copy.Run("list");
  EXPECT_EQ(second.exitCode, 1) << "a refusal, as for any refused library";
  EXPECT_THAT(second.output,
              HasSubstr("refused good.dlu: crashed in LibClassDesc (access violation)"));
  EXPECT_EQ(second.errors, "plughost: list: 1 of 6 libraries refused\n");
  ProgramRun corvane = copy.RunCorvane();
  EXPECT_EQ(corvane.exitCode, 0) << corvane.errors;
}
