#include "files/file_lock.h"

#include "files/file_names.h"

namespace {
const DWORD kRetryMs = 10;

// While another process holds the lock its open fails with a sharing violation; for the moment
// between its close and the file's deletion, with access denied on a file that is still there.
bool HeldByAnother(DWORD error, const std::wstring& lockFile) {
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return true;
  return error == ERROR_ACCESS_DENIED &&
         GetFileAttributesW(lockFile.c_str()) != INVALID_FILE_ATTRIBUTES;
}
}  // namespace

std::string LockFileOf(const std::string& path) { return path + ".lock"; }

FileLock::~FileLock() { Release(); }

void FileLock::Release() {
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  handle = INVALID_HANDLE_VALUE;
}

FileLockResult FileLock::Take(const std::string& path, unsigned waitMs, std::string& problem) {
  Release();
  const std::wstring lockFile = WidePath(LockFileOf(path));
  if (lockFile.empty()) {
    problem = SystemReason(ERROR_INVALID_NAME);
    return FileLockResult::kNotTaken;
  }
  const DWORD start = GetTickCount();
  for (;;) {
    handle = CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle != INVALID_HANDLE_VALUE) return FileLockResult::kOk;
    DWORD error = GetLastError();
    if (!HeldByAnother(error, lockFile)) {
      problem = SystemReason(error);
      return FileLockResult::kNotTaken;
    }
    if (GetTickCount() - start >= waitMs) return FileLockResult::kBusy;
    Sleep(kRetryMs);
  }
}
