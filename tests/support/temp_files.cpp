/*
 * Gives each TempFolder object its own folder, made on construction and deleted with the object.
 * The helpers drop the problem texts, so a failure shows only as missing files or empty results.
 */
#include "temp_files.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "files/file_names.h"
#include "files/files.h"

namespace {
int folderCount = 0;
}  // namespace

TempFolder::TempFolder() {
  wchar_t base[MAX_PATH] = L"";
  DWORD length = GetTempPathW(MAX_PATH, base);
  char name[64];
  // The process id separates programs running together, the counter the folders within one:
  // vornak-test-1234-2 is the second of process 1234.
  snprintf(name, sizeof(name), "vornak-test-%lu-%d", GetCurrentProcessId(), ++folderCount);
  // For a buffer that is too small GetTempPathW returns the size needed, which is not a text
  // length.
  path = Utf8Text(std::wstring(base, length < MAX_PATH ? length : 0)) + name;
  // Process ids are reused, so an interrupted run may have left this name behind.
  RemoveFolderTree(path);
  bool made = false;
  std::string problem;
  MakeFolder(path, made, problem);
}

TempFolder::~TempFolder() { RemoveFolderTree(path); }

std::string TempFolder::Write(const std::string& name, const std::string& text) const {
  std::string file = File(name);
  std::string problem;
  WriteNewFile(file, text.data(), text.size(), problem);
  return file;
}

std::vector<std::string> TempFolder::Names(const std::string& subfolder) const {
  std::vector<FolderEntry> entries;
  std::string problem;
  ListFolder(subfolder.empty() ? path : File(subfolder), entries, problem);
  std::vector<std::string> names;
  for (const FolderEntry& entry : entries) names.push_back(entry.name);
  return names;
}

std::string ReadTextFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string problem;
  ReadWholeFile(path, bytes, problem);
  return std::string(bytes.begin(), bytes.end());
}
