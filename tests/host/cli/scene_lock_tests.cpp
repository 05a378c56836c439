// Commands that change one scene at the same time take turns: the lock each holds for its whole
// read-change-write, and what a command killed while holding it leaves behind (nothing).
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "files/file_lock.h"
#include "files/file_names.h"
#include "process/child_process.h"
#include "run_program.h"
#include "temp_files.h"

using ::testing::HasSubstr;

namespace {
bool Exists(const std::string& path) {
  return GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Waits up to `ms` for `path` to be there (or gone).
bool WaitFor(const std::string& path, bool there, DWORD ms) {
  for (DWORD start = GetTickCount(); GetTickCount() - start < ms; Sleep(1))
    if (Exists(path) == there) return true;
  return Exists(path) == there;
}

// A grid of `side` x `side` quads: a mesh whose saving takes a while.
std::string GridObj(int side) {
  std::string text;
  for (int y = 0; y <= side; y++)
    for (int x = 0; x <= side; x++)
      text += "v " + std::to_string(x) + " " + std::to_string(y) + " 0\n";
  for (int y = 0; y < side; y++)
    for (int x = 0; x < side; x++) {
      int corner = y * (side + 1) + x + 1;
      text += "f " + std::to_string(corner) + " " + std::to_string(corner + 1) + " " +
              std::to_string(corner + side + 2) + " " + std::to_string(corner + side + 1) + "\n";
    }
  return text;
}
}  // namespace

TEST(FileLock, OneHolderAtATimeAndNoneLeftBehind) {
  TempFolder folder;
  const std::string scene = folder.File("s.scene");
  std::string problem;
  FileLock first, second;
  ASSERT_EQ(first.Take(scene, 0, problem), FileLockResult::kOk) << problem;
  EXPECT_EQ(second.Take(scene, 50, problem), FileLockResult::kBusy);
  first.Release();
  EXPECT_FALSE(Exists(LockFileOf(scene))) << "the lock file goes with its handle";
  EXPECT_EQ(second.Take(scene, 0, problem), FileLockResult::kOk);
  second.Release();
  FileLock missing;
  EXPECT_EQ(missing.Take(folder.File("no\\s.scene"), 50, problem), FileLockResult::kNotTaken);
  EXPECT_EQ(problem, SystemReason(ERROR_PATH_NOT_FOUND));
  EXPECT_TRUE(folder.Names().empty());
}

// Twelve add-dummy on one scene at once (eight lost two or three nodes without the lock): each
// waits its turn, and every one that reports success has its node in the file.
TEST(SceneLock, ConcurrentAddDummiesLoseNoNode) {
  TempFolder folder;
  const std::string scene = folder.File("s.scene");
  ASSERT_EQ(RunProgram("plughost.exe scene add-dummy " + Quoted(scene) + " --name First").exitCode,
            0);
  const int kCommands = 12;
  std::vector<ProgramRun> runs(kCommands);
  std::vector<std::thread> threads;
  for (int i = 0; i < kCommands; i++)
    threads.emplace_back([&, i] {
      runs[i] = RunProgram("plughost.exe scene add-dummy " + Quoted(scene) + " --name R" +
                           std::to_string(i));
    });
  for (std::thread& thread : threads) thread.join();
  ProgramRun dump = RunProgram("plughost.exe scene dump " + Quoted(scene));
  ASSERT_EQ(dump.exitCode, 0) << dump.errors;
  EXPECT_THAT(dump.output, HasSubstr("node \"First\""));
  int done = 0;
  for (int i = 0; i < kCommands; i++) {
    SCOPED_TRACE("R" + std::to_string(i));
    if (runs[i].exitCode == 0) {
      done++;
      EXPECT_THAT(dump.output, HasSubstr("node \"R" + std::to_string(i) + "\""));
    } else {
      EXPECT_EQ(runs[i].exitCode, 1);
      EXPECT_EQ(runs[i].errors,
                "plughost: scene add-dummy: " + scene + " is in use by another command\n");
    }
  }
  EXPECT_EQ(done, kCommands) << "they take turns well within the wait";
  EXPECT_FALSE(Exists(LockFileOf(scene)));
}

TEST(SceneLock, ACommandKilledWhileItHoldsTheSceneLeavesNoLock) {
  TempFolder folder;
  const std::string scene = folder.File("s.scene");
  const std::string mesh = folder.Write("grid.obj", GridObj(400));
  ChildProcessStart start;
  start.commandLine = "plughost.exe scene import " + Quoted(scene) + " " + Quoted(mesh);
  start.folder = ExecutableFolder();
  PROCESS_INFORMATION process;
  DWORD error = 0;
  ASSERT_TRUE(StartChildProcess(start, {}, process, error)) << error;
  // The lock stands while the scene with the mesh is made and saved.
  bool held = WaitFor(LockFileOf(scene), true, 20000);
  TerminateProcess(process.hProcess, 9);
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  ASSERT_TRUE(held) << "the command never held the scene";
  EXPECT_TRUE(WaitFor(LockFileOf(scene), false, 5000)) << "the system released the lock";
  DWORD before = GetTickCount();
  ProgramRun next = RunProgram("plughost.exe scene add-dummy " + Quoted(scene) + " --name Next");
  EXPECT_EQ(next.exitCode, 0) << next.errors;
  EXPECT_LT(GetTickCount() - before, 30000u) << "it did not wait out a stale lock";
  EXPECT_FALSE(Exists(LockFileOf(scene)));
}
