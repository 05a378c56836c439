/*
 * Converts 16-bit RGBA samples to a PAM file in memory and back. Encoding writes a text header and
 * then the samples, high byte first. Decoding takes the header's keys in any order but only this
 * one pixel format, and makes room for the image once the byte count has matched.
 */
#include "formats/pam_codec.h"

#include <cstring>
#include <new>
#include <sstream>
#include <string>

namespace {
const char kEndOfHeader[] = "ENDHDR\n";
}

bool EncodePam16(int width, int height, const uint16_t* rgba, std::vector<uint8_t>& pam) {
  pam.clear();
  // Checked before anything is allocated; the product is taken in 64 bits because two allowed
  // sides can overflow an int.
  if (!rgba || width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide ||
      (int64_t)width * height > kMaxImagePixels)
    return false;
  const std::string header = "P7\nWIDTH " + std::to_string(width) + "\nHEIGHT " +
                             std::to_string(height) +
                             "\nDEPTH 4\nMAXVAL 65535\nTUPLTYPE RGB_ALPHA\n" + kEndOfHeader;
  const size_t samples = (size_t)width * height * 4;
  try {
    pam.resize(header.size() + samples * 2);
  } catch (const std::bad_alloc&) {
    return false;
  }
  memcpy(pam.data(), header.data(), header.size());
  uint8_t* out = pam.data() + header.size();
  for (size_t i = 0; i < samples; i++) {
    *out++ = (uint8_t)(rgba[i] >> 8);
    *out++ = (uint8_t)(rgba[i] & 0xFF);
  }
  return true;
}

bool DecodePam16(const uint8_t* bytes, size_t size, Image16& image) {
  image = Image16();
  // Only the first 4096 bytes are searched, so ENDHDR must end within them and the samples of a
  // large image are not copied.
  const std::string text(reinterpret_cast<const char*>(bytes), size < 4096 ? size : 4096);
  const size_t headerEnd = text.find(kEndOfHeader);
  if (text.compare(0, 3, "P7\n") != 0 || headerEnd == std::string::npos) return false;
  std::istringstream header(text.substr(3, headerEnd - 3));
  std::string key, tupleType;
  long long width = 0, height = 0, depth = 0, maxval = 0;
  // A value that is no number puts the stream in its fail state and ends the loop, and a missing
  // key leaves 0; the checks below refuse both.
  while (header >> key) {
    if (key == "WIDTH")
      header >> width;
    else if (key == "HEIGHT")
      header >> height;
    else if (key == "DEPTH")
      header >> depth;
    else if (key == "MAXVAL")
      header >> maxval;
    else if (key == "TUPLTYPE")
      header >> tupleType;
    else
      return false;
  }
  if (depth != 4 || maxval != 65535 || tupleType != "RGB_ALPHA") return false;
  if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) return false;
  const uint64_t samples = (uint64_t)width * (uint64_t)height * 4;
  const size_t dataStart = headerEnd + strlen(kEndOfHeader);
  // The subtraction cannot wrap, since ENDHDR was found inside the bytes. A 2 x 1 image has 8
  // samples, so exactly 16 bytes must follow.
  if ((uint64_t)(size - dataStart) != samples * 2) return false;
  try {
    image.rgba.resize((size_t)samples);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const uint8_t* in = bytes + dataStart;
  for (size_t i = 0; i < (size_t)samples; i++, in += 2)
    image.rgba[i] = (uint16_t)(in[0] << 8 | in[1]);
  image.width = (int)width;
  image.height = (int)height;
  return true;
}
