/*
 * Pairs codecs that work on bytes in memory with one read or write of the whole file. A read loads
 * the entire file before decoding it. A write encodes everything first, so an image that cannot be
 * encoded never touches the path. The shorter frame overloads pass through to the longest one,
 * which rejects an empty frame, picks the format from a name and hands the bitmap's own samples to
 * the encoder without copying them here.
 */
#include "formats/image_file.h"

#include <cctype>
#include <cstddef>
#include <vector>

#include "files/file_names.h"
#include "files/files.h"
#include "formats/memory_bitmap.h"
#include "formats/pam_codec.h"
#include "formats/png_decoder.h"
#include "formats/png_encoder.h"

namespace {
// The frame writers pass pixels to the encoders as plain samples, so padding or another channel
// order would shift or swap colours; the build stops instead.
static_assert(sizeof(BMM_Color_64) == 8 && offsetof(BMM_Color_64, r) == 0 &&
                  offsetof(BMM_Color_64, g) == 2 && offsetof(BMM_Color_64, b) == 4 &&
                  offsetof(BMM_Color_64, a) == 6,
              "a bitmap's pixels are four 16-bit samples in RGBA order");

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& problem) {
  return WriteNewFile(path, bytes.data(), bytes.size(), problem);
}

// Memory ran out for the encoded file: the rule's words for it, with the size.
std::string TooLargeForMemory(const std::string& path, int width, int height) {
  return path + ": too large for memory (" + std::to_string(width) + " x " +
         std::to_string(height) + " pixels)";
}

// The bitmap's samples as one packed RGBA array: its lines lie one after another.
const uint16_t* SamplesOf(MemoryBitmap& frame) {
  // Line(0) is null for a bitmap that holds no image, so callers rule out an empty frame first.
  // The pointer borrows the bitmap's memory and ends with it.
  return reinterpret_cast<const uint16_t*>(frame.Line(0));
}
}  // namespace

bool ReadPng16(const std::string& path, Image16& image, std::string& problem) {
  FileContents bytes;
  if (ReadWholeFile(path, bytes, problem) != FileReadResult::kOk) return false;
  PngReadFailure failure;
  PngReadResult result =
      DecodePng16(reinterpret_cast<const unsigned char*>(bytes.data), bytes.size, image, failure);
  if (result == PngReadResult::kOk) return true;
  // This result's description reads on directly after the path; the others are reasons, and go
  // inside the "cannot read" sentence.
  if (result == PngReadResult::kTooLarge)
    problem = path + ": " + DescribePngReadFailure(result, failure);
  else
    problem = "cannot read " + path + " as a PNG (" + DescribePngReadFailure(result, failure) + ")";
  return false;
}

bool WritePng8(const std::string& path, int width, int height, int channels,
               const unsigned char* samples, std::string& problem) {
  std::vector<uint8_t> png;
  if (!EncodePng8(width, height, channels, samples, png)) {
    problem = TooLargeForMemory(path, width, height);
    return false;
  }
  return WriteBytes(path, png, problem);
}

bool WritePng8(const std::string& path, int width, int height, int channels,
               const unsigned char* samples) {
  std::string problem;
  // The reason is dropped here: this form tells its caller only whether the file was written.
  return WritePng8(path, width, height, channels, samples, problem);
}

bool WritePng16(const std::string& path, int width, int height, const uint16_t* rgba,
                std::string& problem) {
  std::vector<uint8_t> png;
  if (!EncodePng16(width, height, rgba, png)) {
    problem = TooLargeForMemory(path, width, height);
    return false;
  }
  return WriteBytes(path, png, problem);
}

bool ReadPam16(const std::string& path, Image16& image, std::string& problem) {
  FileContents bytes;
  if (ReadWholeFile(path, bytes, problem) != FileReadResult::kOk) return false;
  if (DecodePam16(reinterpret_cast<const uint8_t*>(bytes.data), bytes.size, image)) return true;
  // The decoder gives no reason, so every refusal gets this one message.
  problem = "cannot read " + path + " as a 16-bit RGBA PAM file";
  return false;
}

bool WritePam16(const std::string& path, int width, int height, const uint16_t* rgba,
                std::string& problem) {
  std::vector<uint8_t> pam;
  if (!EncodePam16(width, height, rgba, pam)) {
    problem = TooLargeForMemory(path, width, height);
    return false;
  }
  return WriteBytes(path, pam, problem);
}

bool WriteFrameFile(const std::string& path, MemoryBitmap& frame, std::string& problem) {
  return WriteFrameFile(path, path, frame, problem);
}

bool WriteFrameFile(const std::string& path, const std::string& namedAs, MemoryBitmap& frame,
                    std::string& problem) {
  // Eight bits is the default: a sample of 0x12FF is stored as 0x12.
  return WriteFrameFile(path, namedAs, frame, 8, problem);
}

bool WriteFrameFile(const std::string& path, const std::string& namedAs, MemoryBitmap& frame,
                    int pngBitDepth, std::string& problem) {
  const int width = frame.Width(), height = frame.Height();
  if (width == 0 || height == 0) {
    problem = "cannot write " + path + " (the frame is empty)";
    return false;
  }
  // `namedAs` decides the format while `path` is what gets written: "out.tmp" named as "out.PAM"
  // becomes a PAM file. The PNG bit depth plays no part in that case.
  if (HasExtension(namedAs, ".pam"))
    return WritePam16(path, width, height, SamplesOf(frame), problem);
  std::vector<uint8_t> png;
  // Only exactly 16 keeps the full samples; any other depth gives the 8-bit form.
  bool encoded = pngBitDepth == 16 ? EncodePng16(width, height, SamplesOf(frame), png)
                                   : EncodePng8OfHighBytes(width, height, SamplesOf(frame), png);
  if (!encoded) {
    problem = TooLargeForMemory(path, width, height);
    return false;
  }
  return WriteBytes(path, png, problem);
}
