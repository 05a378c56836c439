// Whole files read into memory and written all at once: a written file appears complete or not
// at all, and a failed write leaves the old file as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class WholeFileResult { kOk, kMissing, kUnreadable, kUnwritable };

// Reads the whole file. kMissing when neither it nor its folder exists; kUnreadable for any
// other failure (a folder, no permission, too large for memory). `problem` gets the system's
// reason, with the path.
WholeFileResult ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes,
                              std::string& problem);

// Writes `bytes` to a new file beside `path` and renames it over `path` only once everything is
// written, so that a failure leaves no new file and the old one untouched. kOk or kUnwritable
// (with the path and the system's reason).
WholeFileResult WriteWholeFile(const std::string& path, const void* bytes, size_t size,
                               std::string& problem);
inline WholeFileResult WriteWholeFile(const std::string& path, const std::string& text,
                                      std::string& problem) {
  return WriteWholeFile(path, text.data(), text.size(), problem);
}
