// Whether the first bytes of a file are the headers of a whole 32-bit Windows DLL. The loader asks
// before it hands a file to the system's loader, so that a wrong file is named for what it is
// ("not a 32-bit Windows DLL", "truncated") instead of a bare system error number.
// Builds without <windows.h>: the headers are read by their documented offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class PeImageResult {
  kOk,
  kEmpty,                  // no bytes at all
  kTruncated,              // the file ends inside its headers or before the end of a section
  kNotPortableExecutable,  // no "MZ" header, or no "PE" signature where it points
  kWrongMachine,           // a DLL for another processor (x64, ARM, ...)
  kNot32BitImage,          // built for x86 but not a 32-bit image (PE32+)
  kNotDll,                 // a program, not a library
};

struct PeImageCheck {
  PeImageResult result = PeImageResult::kOk;
  uint16_t machine = 0;     // for kWrongMachine
  uint64_t fileSize = 0;    // the file's size in bytes
  uint64_t neededSize = 0;  // for kTruncated: the size its headers or sections need at least
};

// The bytes to read from the start of a file for CheckPeImage: headers of a DLL that the
// system would load lie well inside them.
const size_t kPeHeaderBytes = 64 * 1024;

// Checks `headerByteCount` bytes from the start of a file of `fileSize` bytes; `headerByteCount`
// is the smaller of the file size and kPeHeaderBytes. `headers` may be null when the count is 0.
PeImageCheck CheckPeImage(const unsigned char* headers, size_t headerByteCount, uint64_t fileSize);

// The reason the loader gives for a failed check: "not a 32-bit Windows DLL (built for x64)",
// "truncated (4096 bytes, needs at least 71168)". Empty for kOk.
std::string PeImageProblem(const PeImageCheck& check);
