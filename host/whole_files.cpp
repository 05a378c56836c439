/*
 * Reads a file into memory in one call and replaces a file's contents as a whole. Both work in
 * pieces of at most 1 MiB, and report a failure as a result code plus a one-line text with the
 * system's reason. Writing goes to a temporary file that takes the target's name only after
 * everything has succeeded, so a failed write leaves the old target in place.
 */
#include "whole_files.h"

#include <windows.h>

#include <new>

namespace {
std::wstring WidePath(const std::string& path) {
  // A length of -1 makes the count include the terminating null: "a.txt" gives 6, and the resize
  // below brings the string back to 5. A failed conversion gives an empty path.
  int count = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
  if (count <= 0) return std::wstring();
  std::wstring wide((size_t)count, L'\0');
  MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, &wide[0], count);
  wide.resize((size_t)count - 1);
  return wide;
}

// The system's text for an error code, on one line.
std::string SystemReason(DWORD code) {
  char text[512] = "";
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                code, 0, text, sizeof(text), nullptr);
  std::string reason(text, length);
  // System messages usually end in a full stop and a line break, which would spoil a text set
  // inside a longer one.
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                             reason.back() == ' ' || reason.back() == '.'))
    reason.pop_back();
  for (char& c : reason)
    if (c == '\r' || c == '\n') c = ' ';
  // FormatMessageA returns length 0 for a code it has no text for, so the number itself is given,
  // as in "error 12345".
  if (reason.empty()) reason = "error " + std::to_string(code);
  return reason;
}

std::string Problem(const std::string& what, const std::string& path, DWORD code) {
  return what + " " + path + ": " + SystemReason(code);
}

// The file of the temporary copy: beside the target, so that the rename stays on one volume.
std::wstring TemporaryPath(const std::wstring& path) {
  // The process id keeps processes that write the same target apart: process 4321 writes a.cfg
  // through a.cfg.part-4321. Within one process, writes to the same target share the name.
  return path + L".part-" + std::to_wstring(GetCurrentProcessId());
}
}  // namespace

WholeFileResult ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes,
                              std::string& problem) {
  HANDLE file = CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // The code is saved at once, since later system calls may overwrite it.
    DWORD code = GetLastError();
    problem = Problem("cannot read", path, code);
    bool missing = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
    return missing ? WholeFileResult::kMissing : WholeFileResult::kUnreadable;
  }
  LARGE_INTEGER size;
  WholeFileResult result = WholeFileResult::kOk;
  if (!GetFileSizeEx(file, &size)) {
    problem = Problem("cannot read", path, GetLastError());
    result = WholeFileResult::kUnreadable;
  } else if ((unsigned long long)size.QuadPart > 0x7FFFFFFFull) {
    problem = "cannot read " + path + ": larger than 2 GB";
    result = WholeFileResult::kUnreadable;
  }
  if (result == WholeFileResult::kOk) {
    try {
      // An empty file leaves nothing to read: the loop below is skipped and the result is kOk.
      bytes.assign((size_t)size.QuadPart, 0);
    } catch (const std::bad_alloc&) {
      problem = "cannot read " + path + ": too large for memory";
      result = WholeFileResult::kUnreadable;
    }
  }
  size_t done = 0;
  while (result == WholeFileResult::kOk && done < bytes.size()) {
    DWORD got = 0;
    // A file of 2,500,000 bytes takes two reads of 1,048,576 and one of 402,848.
    DWORD want = (DWORD)(bytes.size() - done < (1u << 20) ? bytes.size() - done : (1u << 20));
    // No bytes before the expected size counts as a failure, or the loop would never advance.
    if (!ReadFile(file, bytes.data() + done, want, &got, nullptr) || got == 0) {
      problem = Problem("cannot read", path, got == 0 ? ERROR_HANDLE_EOF : GetLastError());
      result = WholeFileResult::kUnreadable;
    }
    done += got;
  }
  CloseHandle(file);
  // The caller never gets a partly filled buffer.
  if (result != WholeFileResult::kOk) bytes.clear();
  return result;
}

WholeFileResult WriteWholeFile(const std::string& path, const void* bytes, size_t size,
                               std::string& problem) {
  const std::wstring target = WidePath(path);
  const std::wstring temporary = TemporaryPath(target);
  // CREATE_ALWAYS empties a leftover of the same name; share mode 0 keeps others out while the
  // file is written.
  HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    problem = Problem("cannot write", path, GetLastError());
    return WholeFileResult::kUnwritable;
  }
  const uint8_t* from = static_cast<const uint8_t*>(bytes);
  size_t done = 0;
  DWORD code = ERROR_SUCCESS;
  while (done < size) {
    DWORD put = 0;
    DWORD want = (DWORD)(size - done < (1u << 20) ? size - done : (1u << 20));
    if (!WriteFile(file, from + done, want, &put, nullptr) || put == 0) {
      // A write that puts nothing without an error still needs a failure code, because
      // ERROR_SUCCESS would let the short file replace the target.
      code = put == 0 && GetLastError() == ERROR_SUCCESS ? ERROR_WRITE_FAULT : GetLastError();
      break;
    }
    done += put;
  }
  // The data is flushed before the rename, so the target's name does not come to stand for
  // contents still waiting in the cache.
  if (code == ERROR_SUCCESS && !FlushFileBuffers(file)) code = GetLastError();
  // The file must be closed before MoveFileExW, as the open handle shares no access. An earlier
  // error code is kept over one from closing.
  if (!CloseHandle(file) && code == ERROR_SUCCESS) code = GetLastError();
  if (code == ERROR_SUCCESS && !MoveFileExW(temporary.c_str(), target.c_str(),
                                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    code = GetLastError();
  if (code != ERROR_SUCCESS) {
    // `code` already holds the cause, so the deletion cannot change the reason reported.
    DeleteFileW(temporary.c_str());
    problem = Problem("cannot write", path, code);
    return WholeFileResult::kUnwritable;
  }
  return WholeFileResult::kOk;
}
