#include "temp_files.h"

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {
int folderCount = 0;

void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      std::string name = found.cFileName;
      if (name == "." || name == "..") continue;
      std::string child = folder + "\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(child);
      else
        DeleteFileA(child.c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  RemoveDirectoryA(folder.c_str());
}
}  // namespace

TempFolder::TempFolder() {
  char base[MAX_PATH] = "";
  GetTempPathA(sizeof(base), base);
  char name[64];
  snprintf(name, sizeof(name), "vornak-test-%lu-%d", GetCurrentProcessId(), ++folderCount);
  path = std::string(base) + name;
  RemoveTree(path);
  CreateDirectoryA(path.c_str(), nullptr);
}

TempFolder::~TempFolder() { RemoveTree(path); }

std::string TempFolder::Write(const std::string& name, const std::string& text) const {
  std::string file = File(name);
  std::ofstream out(file, std::ios::binary);
  out << text;
  return file;
}

std::string ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
