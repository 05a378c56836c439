/*
 * Reads and writes whole files through Win32 handles, splitting large transfers into pieces.
 * ReadWholeFile holds all the bytes in memory, while ReadFileInPieces passes them on through one
 * reused buffer. OutputFile remembers a failed write until it is opened again, so a writer may
 * make many Write calls and judge them all by the result of Close.
 */
#include "file_bytes.h"

#include <windows.h>

#include <cstdint>
#include <new>
#include <vector>

namespace {
// ReadFile and WriteFile take at most a DWORD; pieces well below it keep each call short.
const DWORD kMaxPiece = 64u << 20;
// ReadFileInPieces never holds more than this much of a file at a time.
const size_t kStreamPiece = 1u << 20;

// Sharing for reading only: opening fails while another handle has the file open for writing.
HANDLE OpenForReading(const std::string& path) {
  return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                     FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

bool ReadExactly(HANDLE file, char* into, size_t size) {
  while (size > 0) {
    DWORD want = size < kMaxPiece ? (DWORD)size : kMaxPiece;
    DWORD got = 0;
    // A successful read of 0 bytes means the file ended before `size` bytes came, which counts as
    // a failure and also keeps the loop from running forever.
    if (!ReadFile(file, into, want, &got, nullptr) || got == 0) return false;
    into += got;
    size -= got;
  }
  return true;
}
}  // namespace

FileReadResult ReadWholeFile(const std::string& path, FileContents& bytes) {
  bytes = FileContents();
  HANDLE file = OpenForReading(path);
  if (file == INVALID_HANDLE_VALUE) return FileReadResult::kCannotOpen;
  FileReadResult result = FileReadResult::kOk;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size) || size.QuadPart < 0) {
    result = FileReadResult::kCannotRead;
  } else if ((uint64_t)size.QuadPart > SIZE_MAX / 2) {
    result = FileReadResult::kTooLarge;
  } else {
    bytes.size = (size_t)size.QuadPart;
    // The nothrow form returns null instead of throwing, which becomes kTooLarge. An empty file
    // still gets one byte, so `data` is non-null after every success.
    bytes.data.reset(new (std::nothrow) char[bytes.size > 0 ? bytes.size : 1]);
    if (!bytes.data)
      result = FileReadResult::kTooLarge;
    else if (!ReadExactly(file, bytes.data.get(), bytes.size))
      result = FileReadResult::kCannotRead;
  }
  CloseHandle(file);
  // No partly read contents reach the caller.
  if (result != FileReadResult::kOk) bytes = FileContents();
  return result;
}

// `take` must use or copy its bytes before it returns, as the next read overwrites them. It is
// never called for an empty file, which still gives true; after a false it may already have had
// some pieces.
bool ReadFileInPieces(const std::string& path,
                      const std::function<void(const char*, size_t)>& take) {
  HANDLE file = OpenForReading(path);
  if (file == INVALID_HANDLE_VALUE) return false;
  std::vector<char> piece(kStreamPiece);
  bool read = true;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, piece.data(), (DWORD)piece.size(), &got, nullptr)) {
      read = false;
      break;
    }
    if (got == 0) break;
    take(piece.data(), got);
  }
  CloseHandle(file);
  return read;
}

std::string DescribeFileReadResult(FileReadResult result, const std::string& path) {
  switch (result) {
    case FileReadResult::kOk: return "";
    case FileReadResult::kCannotOpen: return "cannot open " + path;
    case FileReadResult::kCannotRead: return "cannot read " + path;
    case FileReadResult::kTooLarge: return path + ": too large for memory";
  }
  return "";
}

// Closes the file but can report nothing; call Close to learn whether the writing succeeded.
OutputFile::~OutputFile() {
  if (handle) CloseHandle(handle);
}

bool OutputFile::Open(const std::string& path) {
  if (handle) Close();
  failed = false;
  // CREATE_ALWAYS empties an existing file at once, so its old contents are gone even if nothing
  // is written afterwards. No other handle can open the file meanwhile.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // Stored only when valid, so null is the one sign of a closed file.
  handle = file;
  return true;
}

bool OutputFile::Write(const void* bytes, size_t size) {
  if (!handle || failed) return false;
  const char* from = static_cast<const char*>(bytes);
  while (size > 0) {
    // 150 MiB go out as pieces of 64, 64 and 22 MiB; a shorter write just moves `from` on by what
    // was written.
    DWORD want = size < kMaxPiece ? (DWORD)size : kMaxPiece;
    DWORD written = 0;
    if (!WriteFile(handle, from, want, &written, nullptr) || written == 0) {
      failed = true;
      return false;
    }
    from += written;
    size -= written;
  }
  return true;
}

bool OutputFile::Close() {
  if (!handle) return false;
  bool closed = CloseHandle(handle) != 0;
  handle = nullptr;
  return closed && !failed;
}

bool WriteWholeFile(const std::string& path, const void* bytes, size_t size) {
  OutputFile file;
  if (!file.Open(path)) return false;
  bool written = file.Write(bytes, size);
  // Close stands first so that it runs, and its result counts, even when the write failed.
  return file.Close() && written;
}
