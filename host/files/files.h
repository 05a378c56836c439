// The host's files: whole reads, plain writes, folders. Paths are UTF-8 (file_names.h); every
// message names the path and gives the system's reason. A command's outputs are not written here
// in place but staged beside it and moved there together (staged_outputs.h); the plain writes
// below are for the temporaries those hand out, and for tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

enum class FileReadResult {
  kOk,
  kMissing,     // neither the file nor its folder exists
  kUnreadable,  // any other failure: a folder, no permission, a device name, a read that failed
  kTooLarge,    // the file's bytes cannot be had in memory at once, or it passes the limit given
};

// A file's bytes in memory, read only: the file's own pages mapped into memory where the system
// can map them, else a copy read into memory not set to anything first. `data` stays valid while
// `owner` (or a copy of it) is held.
struct FileContents {
  const char* data = nullptr;
  size_t size = 0;
  std::shared_ptr<const void> owner;
};

// Reads the whole file; on failure `bytes` holds nothing and `problem` says why: "cannot open
// PATH: REASON", "cannot read PATH: REASON" or "PATH: too large for memory". A file larger than
// `maxBytes` is kTooLarge. The FileContents form maps the file where it can, so that its bytes
// come straight from the system's cache, not copied into memory first touched for them. While it
// is mapped, the system refuses to cut the file short (ERROR_USER_MAPPED_FILE); a read error of
// the medium itself (a network share gone, a stick pulled) is beyond this.
FileReadResult ReadWholeFile(const std::string& path, FileContents& bytes, std::string& problem,
                             uint64_t maxBytes = UINT64_MAX);
FileReadResult ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes,
                             std::string& problem, uint64_t maxBytes = UINT64_MAX);

// Hands the file to `take` a piece at a time, for a file too large to read whole. False, with
// the reason, when it cannot be opened or read.
bool ReadFileInPieces(const std::string& path, const std::function<void(const char*, size_t)>& take,
                      std::string& problem);

// A file written from the start, created or emptied by Open; what was written stays when it
// cannot go on. Every failure keeps the system's reason for Problem().
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool Open(const std::string& path);
  bool Write(const void* bytes, size_t size);
  // False when any write, the flush or the close failed.
  bool Close();
  // "cannot write PATH: REASON" after a failure.
  std::string Problem() const;

 private:
  void* handle = nullptr;
  std::string path;
  unsigned long error = 0;  // the first failure's code, 0 while all went well
};

// Writes `size` bytes as the whole file, in place. False with "cannot write PATH: REASON".
bool WriteNewFile(const std::string& path, const void* bytes, size_t size, std::string& problem);

enum class PathKind { kNone, kFile, kFolder };
// What is at the path; kNone when nothing is, or it cannot be looked at.
PathKind KindOfPath(const std::string& path);

struct FolderEntry {
  std::string name;  // without the folder
  bool isFolder = false;
};
// The entries of a folder, without "." and "..", in the order the system gives them. False with
// "cannot list FOLDER: REASON".
bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries, std::string& problem);

// Makes one folder. True when it is there afterwards, made now or before (`made` tells which);
// false with "cannot make the folder PATH: REASON".
bool MakeFolder(const std::string& path, bool& made, std::string& problem);
// The same for every missing folder of the path, from the top down; each folder made now is
// added to `made`, in that order.
bool MakeFolders(const std::string& path, std::vector<std::string>& made, std::string& problem);

// Deletes a file, or an empty folder. False when it cannot (or there is none).
bool DeleteFileAt(const std::string& path);
bool RemoveEmptyFolder(const std::string& path);
// Deletes a folder with everything in it, as far as it can; true when it is gone.
bool RemoveFolderTree(const std::string& folder);

// Moves a file to a new name on the same volume; a file of that name is replaced. False with
// "cannot move FROM to TO: REASON".
bool MoveFileTo(const std::string& from, const std::string& to, std::string& problem);
