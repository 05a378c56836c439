/*
 * Reads, writes, lists, moves and deletes files and folders through Win32 calls, and words
 * failures as messages that name the path. Reads begin in OpenForReading; a whole read into
 * FileContents tries MapWholeFile first and falls back on ReadInto, which copies the bytes and
 * supplies the error text. An OutputFile goes through Open, Write and Close in that order and
 * keeps its first error, so Close also reports a write that failed earlier. Folder making builds
 * parents before children, and tree removal goes the other way.
 */
#include "files/files.h"

#include <windows.h>

#include <new>

#include "files/file_names.h"

namespace {
// ReadFile and WriteFile take at most a DWORD; pieces well below it keep each call short.
const DWORD kMaxPiece = 64u << 20;
// One buffer of 1,048,576 bytes serves a whole streamed read, so memory use does not grow with the
// file.
const size_t kStreamPiece = 1u << 20;

std::string Problem(const char* what, const std::string& path, DWORD code) {
  return std::string(what) + " " + path + ": " + SystemReason(code);
}

// Opens an existing file to read; a device name is refused before the system would open it.
HANDLE OpenForReading(const std::string& path, DWORD& error) {
  if (!ReservedDeviceProblem(path).empty()) {
    // Set by hand, since no system call has run to leave a code.
    error = ERROR_INVALID_NAME;
    return INVALID_HANDLE_VALUE;
  }
  // FILE_SHARE_DELETE lets another process move a new file over this one while it is read, as
  // every staged output is moved into place.
  HANDLE file =
      CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  error = file == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
  return file;
}

FileReadResult OpenFailure(const std::string& path, DWORD error, std::string& problem) {
  // The name is looked at again because ERROR_INVALID_NAME alone does not tell a device from a
  // malformed path.
  const std::string device = ReservedDeviceProblem(path);
  problem = device.empty() ? Problem("cannot open", path, error) : "cannot open " + device;
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
             ? FileReadResult::kMissing
             : FileReadResult::kUnreadable;
}

// Fills `into` with exactly `size` bytes or returns an error code. ReadFile may give less than was
// asked, so the pointer moves by what arrived. 150 MiB is asked for as 64, 64 and 22 MiB when each
// call is filled; a size of 0 succeeds without a call.
DWORD ReadExactly(HANDLE file, char* into, size_t size) {
  while (size > 0) {
    DWORD want = size < kMaxPiece ? (DWORD)size : kMaxPiece;
    DWORD got = 0;
    if (!ReadFile(file, into, want, &got, nullptr)) return GetLastError();
    if (got == 0) return ERROR_HANDLE_EOF;  // the file shrank while it was read
    into += got;
    size -= got;
  }
  return ERROR_SUCCESS;
}

// Reads the whole file into memory that `allocate` gives for its size (null when it cannot).
template <class Allocate>
FileReadResult ReadInto(const std::string& path, std::string& problem, uint64_t maxBytes,
                        Allocate allocate) {
  DWORD error = ERROR_SUCCESS;
  HANDLE file = OpenForReading(path, error);
  if (file == INVALID_HANDLE_VALUE) return OpenFailure(path, error, problem);
  FileReadResult result = FileReadResult::kOk;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size) || size.QuadPart < 0) {
    problem = Problem("cannot read", path, GetLastError());
    result = FileReadResult::kUnreadable;
  } else if ((uint64_t)size.QuadPart > maxBytes || (uint64_t)size.QuadPart > SIZE_MAX / 2) {
    // The SIZE_MAX / 2 bound comes before the casts to size_t below: where size_t has 32 bits, it
    // keeps a size over 4 GiB from being cut to a small one.
    problem = path + ": too large for memory";
    result = FileReadResult::kTooLarge;
  } else {
    // Null means no memory, so `allocate` must return a real pointer even for a size of 0.
    char* into = allocate((size_t)size.QuadPart);
    if (!into) {
      problem = path + ": too large for memory";
      result = FileReadResult::kTooLarge;
    } else if ((error = ReadExactly(file, into, (size_t)size.QuadPart)) != ERROR_SUCCESS) {
      problem = Problem("cannot read", path, error);
      result = FileReadResult::kUnreadable;
    }
  }
  CloseHandle(file);
  return result;
}
// Maps the whole file read-only. False, with `bytes` untouched, when it cannot be (a missing or
// empty file, a device, no room in the address space, a file past `maxBytes`): ReadInto then
// reads it and says why it could not.
bool MapWholeFile(const std::string& path, uint64_t maxBytes, FileContents& bytes) {
  // This code is dropped on failure; ReadInto opens the file again and reports its own.
  DWORD error = ERROR_SUCCESS;
  HANDLE file = OpenForReading(path, error);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  HANDLE mapping = nullptr;
  // An empty file cannot be mapped, hence the test for a size above 0.
  if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && (uint64_t)size.QuadPart <= maxBytes &&
      (uint64_t)size.QuadPart <= SIZE_MAX / 2)
    mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  CloseHandle(file);  // the mapping keeps the file open
  if (!mapping) return false;
  const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  CloseHandle(mapping);  // and the view keeps the mapping
  if (!view) return false;
  bytes.data = static_cast<const char*>(view);
  bytes.size = (size_t)size.QuadPart;
  // The deleter gets the view's base address, which UnmapViewOfFile needs, and runs when the last
  // copy of `owner` goes.
  bytes.owner = std::shared_ptr<const void>(view, [](const void* v) { UnmapViewOfFile(v); });
  return true;
}
}  // namespace

FileReadResult ReadWholeFile(const std::string& path, FileContents& bytes, std::string& problem,
                             uint64_t maxBytes) {
  // Lets go of an earlier read first, so that a failure cannot leave old bytes behind and an old
  // mapping held only here is gone before the file is opened again.
  bytes = FileContents();
  if (MapWholeFile(path, maxBytes, bytes)) return FileReadResult::kOk;
  std::shared_ptr<char> copy;
  FileReadResult result = ReadInto(path, problem, maxBytes, [&](size_t size) {
    // With nothrow, lack of memory comes back as the null that ReadInto reports as too large. An
    // empty file, which MapWholeFile turns down, ends here with a size of 0 and a `data` that is
    // not null.
    copy.reset(new (std::nothrow) char[size > 0 ? size : 1], std::default_delete<char[]>());
    bytes.size = size;
    return copy.get();
  });
  if (result != FileReadResult::kOk) {
    // The allocator may have set `size` before the read failed, so it is reset here.
    bytes = FileContents();
    return result;
  }
  // Taken before the move below, which leaves `copy` null. `owner` keeps the array deleter
  // although its type is const void.
  bytes.data = copy.get();
  bytes.owner = std::move(copy);
  return result;
}

FileReadResult ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes,
                             std::string& problem, uint64_t maxBytes) {
  bytes.clear();
  FileReadResult result = ReadInto(path, problem, maxBytes, [&](size_t size) -> char* {
    // ReadInto expects null, not an exception, when memory runs out.
    try {
      bytes.resize(size);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    // data() of an empty vector may be null, which ReadInto would take for lack of memory. This
    // byte's address stands in and is not written, as a size of 0 reads nothing.
    static char empty;
    return size > 0 ? reinterpret_cast<char*>(bytes.data()) : &empty;
  });
  // Swapping with a temporary gives the memory back; clear() would keep the capacity.
  if (result != FileReadResult::kOk) std::vector<uint8_t>().swap(bytes);
  return result;
}

bool ReadFileInPieces(const std::string& path, const std::function<void(const char*, size_t)>& take,
                      std::string& problem) {
  DWORD error = ERROR_SUCCESS;
  HANDLE file = OpenForReading(path, error);
  if (file == INVALID_HANDLE_VALUE) {
    OpenFailure(path, error, problem);
    return false;
  }
  // The buffer is used again for each piece, so `take` must copy whatever it wants to keep. When a
  // later read fails, the pieces already handed over are not taken back.
  std::vector<char> piece(kStreamPiece);
  bool read = true;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, piece.data(), (DWORD)piece.size(), &got, nullptr)) {
      problem = Problem("cannot read", path, GetLastError());
      read = false;
      break;
    }
    // A read that succeeds with no bytes is the end of the file, so `take` is not called for an
    // empty one.
    if (got == 0) break;
    take(piece.data(), got);
  }
  CloseHandle(file);
  return read;
}

OutputFile::~OutputFile() {
  // Only closes the handle; the flush and the verdict on the writes come from Close.
  if (handle) CloseHandle(handle);
}

bool OutputFile::Open(const std::string& target) {
  if (handle) Close();
  path = target;
  error = ERROR_SUCCESS;
  if (!ReservedDeviceProblem(path).empty()) {
    error = ERROR_INVALID_NAME;
    return false;
  }
  // Share mode 0 keeps others from opening the file while it is being written.
  HANDLE file = CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = GetLastError();
    return false;
  }
  // Stored only after success, since the other methods take null, not INVALID_HANDLE_VALUE, to
  // mean that no file is open.
  handle = file;
  return true;
}

bool OutputFile::Write(const void* bytes, size_t size) {
  // After one failure later writes are refused, which keeps the first error code and leaves no gap
  // in the middle of the file.
  if (!handle || error != ERROR_SUCCESS) return false;
  const char* from = static_cast<const char*>(bytes);
  while (size > 0) {
    DWORD want = size < kMaxPiece ? (DWORD)size : kMaxPiece;
    DWORD written = 0;
    if (!WriteFile(handle, from, want, &written, nullptr) || written == 0) {
      // A call may succeed yet write nothing and leave the last error at 0, which would read as
      // success; ERROR_WRITE_FAULT takes its place.
      error = written == 0 && GetLastError() == ERROR_SUCCESS ? ERROR_WRITE_FAULT : GetLastError();
      return false;
    }
    from += written;
    size -= written;
  }
  return true;
}

bool OutputFile::Close() {
  if (!handle) return false;
  // The bytes reach the disk before the file is moved into place, so that a crash after the
  // move cannot leave an empty file where the old one was.
  if (error == ERROR_SUCCESS && !FlushFileBuffers(handle)) error = GetLastError();
  // The handle is closed even when a write or the flush failed, and a close error is kept only if
  // none came before it.
  if (!CloseHandle(handle) && error == ERROR_SUCCESS) error = GetLastError();
  handle = nullptr;
  return error == ERROR_SUCCESS;
}

std::string OutputFile::Problem() const {
  if (error == ERROR_INVALID_NAME && !ReservedDeviceProblem(path).empty())
    return "cannot write " + ReservedDeviceProblem(path);
  // ERROR_INVALID_HANDLE serves when no code was recorded, as after a Write with no file open.
  return "cannot write " + path + ": " + SystemReason(error ? error : ERROR_INVALID_HANDLE);
}

bool WriteNewFile(const std::string& path, const void* bytes, size_t size, std::string& problem) {
  OutputFile file;
  bool written = file.Open(path) && file.Write(bytes, size);
  // Close stands on the left so that it runs even after a failed write. After a failed Open it
  // returns false and leaves the error for Problem().
  written = file.Close() && written;
  if (!written) problem = file.Problem();
  return written;
}

PathKind KindOfPath(const std::string& path) {
  if (!ReservedDeviceProblem(path).empty()) return PathKind::kNone;
  DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::kNone;
  return attributes & FILE_ATTRIBUTE_DIRECTORY ? PathKind::kFolder : PathKind::kFile;
}

bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries,
                std::string& problem) {
  entries.clear();
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(WidePath(folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    problem = Problem("cannot list", folder, GetLastError());
    return false;
  }
  do {
    std::string name = Utf8Text(found.cFileName);
    // In a do-while, `continue` goes to the condition, so the search still moves on to the next
    // entry.
    if (name == "." || name == "..") continue;
    entries.push_back(FolderEntry{name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (FindNextFileW(search, &found));
  // The loop ends alike at the last entry and on an error; only this code tells them apart, and it
  // is taken before FindClose can change it.
  DWORD error = GetLastError();
  FindClose(search);
  if (error != ERROR_NO_MORE_FILES) {
    problem = Problem("cannot list", folder, error);
    return false;
  }
  return true;
}

bool MakeFolder(const std::string& path, bool& made, std::string& problem) {
  made = false;
  const std::string device = ReservedDeviceProblem(path);
  if (!device.empty()) {
    problem = "cannot make the folder " + device;
    return false;
  }
  if (CreateDirectoryW(WidePath(path).c_str(), nullptr)) {
    made = true;
    return true;
  }
  DWORD error = GetLastError();
  // A file of that name gives the same error, so the kind is checked before calling it success.
  if (error == ERROR_ALREADY_EXISTS && KindOfPath(path) == PathKind::kFolder) return true;
  problem = Problem("cannot make the folder", path, error);
  return false;
}

bool MakeFolders(const std::string& path, std::vector<std::string>& made, std::string& problem) {
  if (KindOfPath(path) == PathKind::kFolder) return true;
  // For "C:\a\b" the call recurses into "C:\a" and stops there, because the next separator follows
  // the drive's colon. When a deeper folder fails, those made so far stay listed in `made` for the
  // caller to remove.
  size_t slash = path.find_last_of("\\/");
  if (slash != std::string::npos && slash > 0 && path[slash - 1] != ':' &&
      !MakeFolders(path.substr(0, slash), made, problem))
    return false;
  bool madeNow = false;
  if (!MakeFolder(path, madeNow, problem)) return false;
  if (madeNow) made.push_back(path);
  return true;
}

bool DeleteFileAt(const std::string& path) { return DeleteFileW(WidePath(path).c_str()) != 0; }

bool RemoveEmptyFolder(const std::string& path) {
  return RemoveDirectoryW(WidePath(path).c_str()) != 0;
}

bool RemoveFolderTree(const std::string& folder) {
  std::vector<FolderEntry> entries;
  std::string problem;
  if (ListFolder(folder, entries, problem)) {
    for (const FolderEntry& entry : entries) {
      const std::string path = folder + "\\" + entry.name;
      if (entry.isFolder)
        RemoveFolderTree(path);
      else
        DeleteFileAt(path);
    }
  }
  // RemoveDirectoryW takes only an empty folder, so the contents go first. Failures inside need no
  // tally: whatever is left makes this call fail.
  return RemoveEmptyFolder(folder);
}

bool MoveFileTo(const std::string& from, const std::string& to, std::string& problem) {
  // Without MOVEFILE_COPY_ALLOWED, a file's move to another volume fails instead of becoming a
  // copy.
  if (MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), MOVEFILE_REPLACE_EXISTING))
    return true;
  problem = "cannot move " + from + " to " + to + ": " + SystemReason(GetLastError());
  return false;
}
