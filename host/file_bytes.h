// Files read whole and written through a buffer: where the host's file formats meet the disk.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

enum class FileReadResult {
  kOk,
  kCannotOpen,
  kCannotRead,
  kTooLarge,  // the file's bytes cannot be had in memory at once
};

// A file's bytes in memory, as they were read (not set to anything first).
struct FileContents {
  std::unique_ptr<char[]> data;
  size_t size = 0;
};

// Reads the whole file into `bytes`; on failure `bytes` holds nothing.
FileReadResult ReadWholeFile(const std::string& path, FileContents& bytes);

// Hands the file to `take` a piece at a time, for a file too large to read whole. False when it
// cannot be opened or read.
bool ReadFileInPieces(const std::string& path,
                      const std::function<void(const char*, size_t)>& take);

// "cannot open PATH", "cannot read PATH" or "PATH: too large for memory".
std::string DescribeFileReadResult(FileReadResult result, const std::string& path);

// A file written from the start; what was written stays when it cannot go on.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates or empties the file. False when it cannot.
  bool Open(const std::string& path);
  bool Write(const void* bytes, size_t size);
  // False when any write or the close failed.
  bool Close();

 private:
  void* handle = nullptr;
  bool failed = false;
};

// Writes `size` bytes as the whole file. False when it cannot.
bool WriteWholeFile(const std::string& path, const void* bytes, size_t size);
