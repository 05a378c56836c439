// A lock that one process at a time holds on a file it reads, changes and writes back, so that
// two commands on one scene cannot both read the old file and the second save lose the first's
// change. The lock is a file beside the locked one ("s.scene.lock") opened for no sharing and
// deleted when its handle closes; the system closes the handle when the process ends in any way,
// killed included, so no stale lock is ever left behind.
#pragma once

#include <windows.h>

#include <string>

enum class FileLockResult {
  kOk,
  kBusy,      // another process held it for the whole wait
  kNotTaken,  // the lock file cannot be made (a missing folder, no access): `problem` says why
};

class FileLock {
 public:
  FileLock() = default;
  ~FileLock();  // releases the lock
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock for `path`, waiting up to `waitMs` for another holder to let it go. On
  // kNotTaken, `problem` is the system's reason.
  FileLockResult Take(const std::string& path, unsigned waitMs, std::string& problem);
  void Release();

 private:
  HANDLE handle = INVALID_HANDLE_VALUE;
};

// The lock file of `path`.
std::string LockFileOf(const std::string& path);
