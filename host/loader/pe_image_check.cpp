/*
 * Walks the headers of a DLL image in file order and stops at the first thing that rules it out.
 * Each offset read from the file is compared with the bytes at hand before anything is read
 * through it, so the order of the checks is what keeps the reads in bounds. Once the headers pass,
 * the section table tells how long the file must be. The result carries the sizes and machine that
 * the message text is later made from.
 */
#include "loader/pe_image_check.h"

#include <algorithm>
#include <cstdio>

namespace {
// Offsets and values of the PE/COFF format.
const uint64_t kDosHeaderSize = 64;
const size_t kNewHeaderOffsetField = 0x3C;  // e_lfanew: where the "PE" signature stands
const uint64_t kSignatureAndFileHeaderSize = 4 + 20;
const size_t kMachineField = 4;  // from the signature
const size_t kSectionCountField = 6;
const size_t kOptionalHeaderSizeField = 20;
const size_t kCharacteristicsField = 22;
const uint64_t kSectionHeaderSize = 40;
const size_t kSectionRawSizeField = 16;
const size_t kSectionRawOffsetField = 20;

const uint16_t kMachineI386 = 0x014C;
const uint16_t kMachineAmd64 = 0x8664;
const uint16_t kMachineArm = 0x01C4;
const uint16_t kMachineArm64 = 0xAA64;
const uint16_t kOptionalMagicPe32 = 0x010B;
const uint16_t kFileIsDll = 0x2000;

// Puts the little-endian value together byte by byte, so the offset need not be aligned. The
// caller has already checked that the bytes are there.
uint16_t Read16(const unsigned char* bytes, size_t offset) {
  return (uint16_t)(bytes[offset] | bytes[offset + 1] << 8);
}

uint32_t Read32(const unsigned char* bytes, size_t offset) {
  return (uint32_t)bytes[offset] | (uint32_t)bytes[offset + 1] << 8 |
         (uint32_t)bytes[offset + 2] << 16 | (uint32_t)bytes[offset + 3] << 24;
}

PeImageCheck Failed(PeImageCheck check, PeImageResult result) {
  check.result = result;
  return check;
}

// The file is too short for `neededSize` bytes of headers: truncated when the file ends first,
// else the headers stand beyond what was read, where no loadable DLL has them.
PeImageCheck HeadersOutOfReach(PeImageCheck check, uint64_t neededSize) {
  // With a 100-byte file and headers that end at 152, the file is truncated and needs 152. In a
  // larger file the same shortage means the headers lie past the bytes that were read.
  if (neededSize > check.fileSize) {
    check.neededSize = neededSize;
    return Failed(check, PeImageResult::kTruncated);
  }
  return Failed(check, PeImageResult::kNotPortableExecutable);
}

std::string MachineName(uint16_t machine) {
  switch (machine) {
    case kMachineAmd64: return "x64";
    case kMachineArm: return "ARM";
    case kMachineArm64: return "ARM64";
  }
  char text[32];
  // Four hex digits hold any 16-bit machine value, so the text fits the buffer with room to spare.
  snprintf(text, sizeof(text), "machine 0x%04X", machine);
  return text;
}
}  // namespace

PeImageCheck CheckPeImage(const unsigned char* headers, size_t headerByteCount, uint64_t fileSize) {
  PeImageCheck check;
  check.fileSize = fileSize;
  // What was read never counts beyond the file's end.
  uint64_t readable = std::min<uint64_t>(headerByteCount, fileSize);
  if (fileSize == 0) return Failed(check, PeImageResult::kEmpty);
  // The count is tested first, so a null `headers` with a count of 0 is not read.
  if (readable < 2 || headers[0] != 'M' || headers[1] != 'Z')
    return Failed(check, PeImageResult::kNotPortableExecutable);
  if (readable < kDosHeaderSize) return HeadersOutOfReach(check, kDosHeaderSize);

  uint64_t signatureOffset = Read32(headers, kNewHeaderOffsetField);
  // The sum is 64-bit: an offset of 0xFFFFFFFF gives a large end that fails the next test, where
  // 32 bits would wrap to a small one. An offset of 128 gives 152.
  uint64_t fileHeaderEnd = signatureOffset + kSignatureAndFileHeaderSize;
  if (fileHeaderEnd > readable) return HeadersOutOfReach(check, fileHeaderEnd);
  const unsigned char* signature = headers + signatureOffset;
  if (signature[0] != 'P' || signature[1] != 'E' || signature[2] != 0 || signature[3] != 0)
    return Failed(check, PeImageResult::kNotPortableExecutable);
  check.machine = Read16(signature, kMachineField);
  if (check.machine != kMachineI386) return Failed(check, PeImageResult::kWrongMachine);

  uint64_t optionalHeaderSize = Read16(signature, kOptionalHeaderSizeField);
  uint64_t optionalHeaderEnd = fileHeaderEnd + optionalHeaderSize;
  // The magic number takes the first two bytes of the optional header, so a shorter one cannot
  // hold it.
  if (optionalHeaderSize < 2) return Failed(check, PeImageResult::kNot32BitImage);
  if (optionalHeaderEnd > readable) return HeadersOutOfReach(check, optionalHeaderEnd);
  if (Read16(headers, (size_t)fileHeaderEnd) != kOptionalMagicPe32)
    return Failed(check, PeImageResult::kNot32BitImage);
  if (!(Read16(signature, kCharacteristicsField) & kFileIsDll))
    return Failed(check, PeImageResult::kNotDll);

  uint64_t sectionCount = Read16(signature, kSectionCountField);
  // Continuing from 152, an optional header of 224 bytes ends at 376, and three section headers
  // bring the table's end to 496. The count is 16-bit, so the product cannot overflow.
  uint64_t sectionTableEnd = optionalHeaderEnd + sectionCount * kSectionHeaderSize;
  if (sectionTableEnd > readable) return HeadersOutOfReach(check, sectionTableEnd);
  uint64_t neededSize = sectionTableEnd;
  for (uint64_t i = 0; i < sectionCount; i++) {
    size_t section = (size_t)(optionalHeaderEnd + i * kSectionHeaderSize);
    uint64_t rawSize = Read32(headers, section + kSectionRawSizeField);
    if (rawSize == 0) continue;  // uninitialised data takes no room in the file
    // The furthest section end wins, as sections need not be in file order. Raw data of 512 bytes
    // at offset 1024 makes the file need at least 1536.
    neededSize = std::max(neededSize, Read32(headers, section + kSectionRawOffsetField) + rawSize);
  }
  if (neededSize > fileSize) {
    check.neededSize = neededSize;
    return Failed(check, PeImageResult::kTruncated);
  }
  return check;
}

std::string PeImageProblem(const PeImageCheck& check) {
  switch (check.result) {
    case PeImageResult::kOk: return "";
    case PeImageResult::kEmpty: return "an empty file, not a 32-bit Windows DLL";
    case PeImageResult::kTruncated:
      return "truncated (" + std::to_string(check.fileSize) + " bytes, needs at least " +
             std::to_string(check.neededSize) + ")";
    case PeImageResult::kNotPortableExecutable: return "not a 32-bit Windows DLL";
    case PeImageResult::kWrongMachine:
      return "not a 32-bit Windows DLL (built for " + MachineName(check.machine) + ")";
    case PeImageResult::kNot32BitImage: return "not a 32-bit Windows DLL (not a 32-bit image)";
    case PeImageResult::kNotDll: return "not a 32-bit Windows DLL (a program, not a library)";
  }
  return "";
}
