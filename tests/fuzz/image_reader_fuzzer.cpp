// Fuzzes the image readers of the host: the PNG decoder (its own chunk walk and rows, and the
// guarded way to the general decoder) and the PAM reader, on any bytes, with every pixel of an
// accepted image read. Each input is read twice, as it is and with every chunk's CRC mended, so
// that a mutation inside a chunk reaches the decoding behind the checksum.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/image16.h"
#include "formats/pam_codec.h"
#include "formats/png_decoder.h"

namespace {
void ReadEveryPixel(const Image16& image) {
  volatile unsigned sink = 0;
  size_t samples = (size_t)image.width * (size_t)image.height * 4;
  for (size_t i = 0; i < samples; i++) sink = sink + image.rgba.at(i);
}

uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

// The bytes with the CRC of every whole chunk after the signature made right.
std::vector<uint8_t> WithMendedChecksums(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  for (size_t at = 8; at + 12 <= size;) {
    const uint32_t length = BigEndian32(&bytes[at]);
    if (length > size - at - 12) break;
    const uint32_t crc = (uint32_t)crc32(0, &bytes[at + 4], (uInt)length + 4);
    for (int i = 0; i < 4; i++) bytes[at + 8 + length + i] = (uint8_t)(crc >> (24 - 8 * i));
    at += 12 + (size_t)length;
  }
  return bytes;
}

void DecodePng(const uint8_t* data, size_t size) {
  Image16 png;
  PngReadFailure failure;
  PngReadResult result = DecodePng16(data, size, png, failure);
  if (result == PngReadResult::kOk)
    ReadEveryPixel(png);
  else
    (void)DescribePngReadFailure(result, failure);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodePng(data, size);
  const std::vector<uint8_t> mended = WithMendedChecksums(data, size);
  DecodePng(mended.data(), mended.size());
  Image16 pam;
  if (DecodePam16(data, size, pam)) ReadEveryPixel(pam);
  return 0;
}
