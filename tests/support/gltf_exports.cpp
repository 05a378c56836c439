#include "gltf_exports.h"

#include <gtest/gtest.h>

#include "files/file_names.h"
#include "files/files.h"
#include "temp_files.h"

std::string GltfExportFolder() {
  static bool emptied = false;
  const std::string folder = ExecutableFolder() + "\\gltf-exports";
  if (!emptied) {
    RemoveFolderTree(folder);
    bool made = false;
    std::string problem;
    EXPECT_TRUE(MakeFolder(folder, made, problem)) << problem;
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
