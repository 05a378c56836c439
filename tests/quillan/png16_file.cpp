/*
 * Builds a complete PNG in memory and writes it out in one go. The samples become rows of
 * big-endian words behind a filter byte, Stored wraps the rows in a zlib stream without
 * compressing them, and PutChunk frames each part of the file. Two checksums are involved:
 * Adler-32 covers the raw rows inside the zlib stream, CRC-32 covers each chunk.
 */
#include "png16_file.h"

#include <cstdint>
#include <fstream>

namespace {
uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    // 0 - (crc & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
    // applied just for set bits.
    for (int bit = 0; bit < 8; bit++) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

uint32_t Adler32(const std::string& bytes) {
  uint32_t a = 1, b = 0;
  for (unsigned char byte : bytes) {
    // Both sums are reduced after every byte, so they cannot overflow however long the input is.
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

void PutBigEndian(std::string& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; i--) out += (char)(value >> (8 * i) & 0xFF);
}

// The length counts the data alone, while the CRC covers the type as well. An empty chunk such as
// IEND still gets all three fields.
void PutChunk(std::string& out, const char* type, const std::string& data) {
  PutBigEndian(out, (uint32_t)data.size(), 4);
  std::string typed = std::string(type) + data;
  out += typed;
  PutBigEndian(out, Crc32(typed), 4);
}

// A zlib stream of stored (uncompressed) blocks.
std::string Stored(const std::string& raw) {
  std::string out = "\x78\x01";
  size_t at = 0;
  // The loop body runs at least once, so empty input still yields the final block that the stream
  // needs.
  do {
    // A stored block has a 16-bit length. 70000 bytes become blocks of 65535 and 4465, and only
    // the second is marked as last.
    size_t length = raw.size() - at < 65535 ? raw.size() - at : 65535;
    bool last = at + length == raw.size();
    out += (char)(last ? 1 : 0);
    out += (char)(length & 0xFF);
    out += (char)(length >> 8);
    // Deflate wants the length repeated as its complement.
    out += (char)(~length & 0xFF);
    out += (char)((~length >> 8) & 0xFF);
    out += raw.substr(at, length);
    at += length;
  } while (at < raw.size());
  PutBigEndian(out, Adler32(raw), 4);
  return out;
}
}  // namespace

bool WritePng16(const std::string& path, int width, int height,
                const std::vector<unsigned short>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != (size_t)width * height * 4) return false;
  std::string header;
  PutBigEndian(header, (uint32_t)width, 4);
  PutBigEndian(header, (uint32_t)height, 4);
  header += "\x10\x06";         // 16 bits, RGBA
  // Built by count, because a literal of zero bytes would be appended as an empty string.
  header += std::string(3, 0);  // deflate, adaptive filtering, no interlace
  std::string raw;
  for (int y = 0; y < height; y++) {
    raw += (char)0;  // no filter on this row
    for (int i = 0; i < width * 4; i++) PutBigEndian(raw, rgba[(size_t)y * width * 4 + i], 2);
  }
  std::string file = "\x89PNG\r\n\x1a\n";
  PutChunk(file, "IHDR", header);
  PutChunk(file, "IDAT", Stored(raw));
  PutChunk(file, "IEND", "");
  std::ofstream out(path, std::ios::binary);
  out << file;
  return (bool)out;
}
