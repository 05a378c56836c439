/*
 * Copies exported bytes into a folder named after the running program, so that programs of one
 * build keep their files apart. Both Keep functions reach it through GltfExportFolder, whose first
 * call in a process empties it.
 */
#include "gltf_exports.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "files/file_names.h"
#include "files/files.h"
#include "temp_files.h"

std::string GltfExportFolder() {
  static bool emptied = false;
  wchar_t program[MAX_PATH] = L"";
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  const std::string folder = ExecutableFolder() + "\\gltf-exports\\" + FileStem(Utf8Text(program));
  // The wipe happens once per process; a second one would delete the files kept earlier in the
  // run.
  if (!emptied) {
    RemoveFolderTree(folder);
    std::vector<std::string> made;
    std::string problem;
    EXPECT_TRUE(MakeFolders(folder, made, problem)) << problem;
    emptied = true;
  }
  return folder;
}

void KeepForValidator(const std::string& name, const std::string& bytes) {
  std::string problem;
  EXPECT_TRUE(WriteNewFile(GltfExportFolder() + "\\" + name, bytes.data(), bytes.size(), problem))
      << problem;
}

void KeepFileForValidator(const std::string& name, const std::string& path) {
  const std::string bytes = ReadTextFile(path);
  EXPECT_FALSE(bytes.empty()) << path << " holds nothing to validate";
  KeepForValidator(name, bytes);
}
