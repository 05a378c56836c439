// Fuzzes the image readers of the host: the PNG decoder (its own chunk walk and rows, and the
// guarded way to the general decoder) and the PAM reader, on any bytes, with every pixel of an
// accepted image read.
#include <cstddef>
#include <cstdint>

#include "formats/image16.h"
#include "formats/pam_codec.h"
#include "formats/png_decoder.h"

namespace {
void ReadEveryPixel(const Image16& image) {
  volatile unsigned sink = 0;
  size_t samples = (size_t)image.width * (size_t)image.height * 4;
  for (size_t i = 0; i < samples; i++) sink = sink + image.rgba.at(i);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Image16 png;
  PngReadFailure failure;
  PngReadResult result = DecodePng16(data, size, png, failure);
  if (result == PngReadResult::kOk)
    ReadEveryPixel(png);
  else
    (void)DescribePngReadFailure(result, failure);
  Image16 pam;
  if (DecodePam16(data, size, pam)) ReadEveryPixel(pam);
  return 0;
}
