/*
 * Packs pixel rows into PNG bytes in memory by two routes that share one set of deflate settings.
 * Eight-bit images go through stb_image_write, whose compression and checksum hooks are pointed at
 * zlib before its implementation is compiled here. Sixteen-bit images are assembled by hand: each
 * row becomes big-endian bytes, is filtered five ways, and the cheapest result is streamed into
 * one zlib stream that ends up as a single IDAT chunk. Both routes empty the output vector first,
 * so a refused image leaves no stale bytes in it.
 */
#include "png_encoder.h"

#include <zlib.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
const int kDeflateLevel = 1;
// Z_RLE matches only repeats of the byte just before, so the packing depends on the row filters
// turning smooth pixels into runs of equal bytes.
const int kDeflateStrategy = Z_RLE;
const int kDeflateWindowBits = 15;
const int kDeflateMemoryLevel = 8;

// The compression stb_image_write calls for its image data; its own quality setting is ignored.
unsigned char* DeflateForStb(unsigned char* data, int length, int* outLength, int) {
  z_stream stream;
  // Zeroed allocator fields make zlib use its own default malloc and free.
  memset(&stream, 0, sizeof(stream));
  if (deflateInit2(&stream, kDeflateLevel, Z_DEFLATED, kDeflateWindowBits, kDeflateMemoryLevel,
                   kDeflateStrategy) != Z_OK)
    return nullptr;
  // The bound lets a single deflate call with Z_FINISH complete, so any status but Z_STREAM_END
  // below counts as failure.
  uLong bound = deflateBound(&stream, (uLong)length);
  unsigned char* out = static_cast<unsigned char*>(malloc(bound));  // stb frees it with free()
  if (!out) {
    deflateEnd(&stream);
    return nullptr;
  }
  stream.next_in = data;
  stream.avail_in = (uInt)length;
  stream.next_out = out;
  stream.avail_out = (uInt)bound;
  int status = deflate(&stream, Z_FINISH);
  *outLength = (int)stream.total_out;
  deflateEnd(&stream);
  if (status != Z_STREAM_END) {
    free(out);
    return nullptr;
  }
  return out;
}

unsigned int Crc32ForStb(unsigned char* bytes, int length) {
  return (unsigned int)crc32(0, bytes, (uInt)length);
}
}  // namespace

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
// Both hooks must be defined before the include below, because stb_image_write picks them up while
// its implementation is being compiled.
#define STBIW_ZLIB_COMPRESS DeflateForStb
#define STBIW_CRC32 Crc32ForStb
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include "stb_image_write.h"
#pragma GCC diagnostic pop

namespace {
const unsigned char kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
const int kFilterCount = 5;

// stb_image_write counts its buffers in ints.
bool SizesFit(int width, int height, int pixelBytes) {
  if (width <= 0 || height <= 0) return false;
  // The + 1 is the filter byte in front of each row. A 4096 x 2160 image at 8 bytes a pixel needs
  // 32769 * 2160 = 70781040 bytes, well under the limit of 1073741823.
  return ((int64_t)width * pixelBytes + 1) * height < INT_MAX / 2;
}

void PutBigEndian32(std::vector<uint8_t>& out, uint32_t value) {
  const uint8_t bytes[4] = {(uint8_t)(value >> 24), (uint8_t)(value >> 16), (uint8_t)(value >> 8),
                            (uint8_t)value};
  out.insert(out.end(), bytes, bytes + 4);
}

// Appends one chunk: data length, four type letters, data, checksum. The length counts the data
// alone, while the checksum covers type and data, so an empty IEND still takes 12 bytes.
void PutChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
  PutBigEndian32(out, (uint32_t)size);
  // An index rather than a pointer, since the inserts below may move the vector's storage.
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  if (size > 0) out.insert(out.end(), data, data + size);
  PutBigEndian32(out, (uint32_t)crc32(0, &out[typeAt], (uInt)(size + 4)));
}

// Picks the neighbour closest to left + up - upLeft. With left 10, up 20 and upLeft 15 the
// estimate is 15, the distances are 5, 5 and 0, and upLeft wins. Ties must go to left, then up,
// because a PNG decoder repeats the same choice.
int PaethPredictor(int left, int up, int upLeft) {
  int estimate = left + up - upLeft;
  int toLeft = abs(estimate - left), toUp = abs(estimate - up), toUpLeft = abs(estimate - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return left;
  return toUp <= toUpLeft ? up : upLeft;
}

// Filters one row with `filter`; `previous` is the row above (zeros above the first).
void FilterRow(int filter, const uint8_t* row, const uint8_t* previous, size_t rowBytes,
               size_t pixelBytes, uint8_t* out) {
  for (size_t i = 0; i < rowBytes; i++) {
    // The neighbour is the same byte of the pixel before, so it lies pixelBytes back; the first
    // pixel of a row has none and uses zero.
    int left = i >= pixelBytes ? row[i - pixelBytes] : 0;
    int upLeft = i >= pixelBytes ? previous[i - pixelBytes] : 0;
    int predicted = 0;
    switch (filter) {
      case 1: predicted = left; break;
      case 2: predicted = previous[i]; break;
      case 3: predicted = (left + previous[i]) >> 1; break;
      case 4: predicted = PaethPredictor(left, previous[i], upLeft); break;
    }
    // The difference wraps modulo 256, which a decoder undoes by adding: 3 - 5 is stored as 254.
    out[i] = (uint8_t)(row[i] - predicted);
  }
}

// Scores a filtered row by its distance from zero in either direction: 254 reads as -2 and adds 2,
// not 254.
long SignedSum(const uint8_t* bytes, size_t count) {
  long sum = 0;
  for (size_t i = 0; i < count; i++) sum += abs((int)(int8_t)bytes[i]);
  return sum;
}
}  // namespace

bool EncodePng8(int width, int height, int channels, const uint8_t* samples,
                std::vector<uint8_t>& png) {
  png.clear();
  if (channels < 1 || channels > 4 || !samples || !SizesFit(width, height, channels)) return false;
  int length = 0;
  unsigned char* encoded =
      stbi_write_png_to_mem(samples, width * channels, width, height, channels, &length);
  if (!encoded) return false;
  bool copied = true;
  // The exception is caught here so that stb's buffer is still freed when the copy runs out of
  // memory.
  try {
    png.assign(encoded, encoded + length);
  } catch (const std::bad_alloc&) {
    copied = false;
  }
  free(encoded);
  return copied;
}

bool EncodePng16(int width, int height, const uint16_t* rgba, std::vector<uint8_t>& png) {
  png.clear();
  const size_t pixelBytes = 8;
  if (!rgba || !SizesFit(width, height, (int)pixelBytes)) return false;
  const size_t rowBytes = (size_t)width * pixelBytes;
  std::vector<uint8_t> previous, row, filtered, best, compressed;
  try {
    previous.assign(rowBytes, 0);
    row.resize(rowBytes);
    filtered.resize(rowBytes);
    best.resize(rowBytes);
    // The output buffer is never refilled while rows are streamed, so it is sized up front for all
    // rows with their filter bytes.
    compressed.resize(compressBound((uLong)((rowBytes + 1) * height)));
  } catch (const std::bad_alloc&) {
    return false;
  }
  z_stream stream;
  memset(&stream, 0, sizeof(stream));
  if (deflateInit2(&stream, kDeflateLevel, Z_DEFLATED, kDeflateWindowBits, kDeflateMemoryLevel,
                   kDeflateStrategy) != Z_OK)
    return false;
  stream.next_out = compressed.data();
  stream.avail_out = (uInt)compressed.size();
  bool deflated = true;
  for (int y = 0; y < height && deflated; y++) {
    const uint16_t* samples = rgba + (size_t)y * width * 4;
    for (size_t i = 0; i < (size_t)width * 4; i++) {
      // PNG stores the high byte first: 0x1234 becomes 0x12, 0x34.
      row[2 * i] = (uint8_t)(samples[i] >> 8);
      row[2 * i + 1] = (uint8_t)(samples[i] & 0xFF);
    }
    uint8_t bestFilter = 0;
    long bestSum = -1;
    for (int filter = 0; filter < kFilterCount; filter++) {
      FilterRow(filter, row.data(), previous.data(), rowBytes, pixelBytes, filtered.data());
      long sum = SignedSum(filtered.data(), rowBytes);
      // A negative bestSum means nothing has been tried yet; the strict comparison leaves a tie
      // with the lower filter number.
      if (bestSum < 0 || sum < bestSum) {
        bestSum = sum;
        bestFilter = (uint8_t)filter;
        // Swapping keeps the winner without a copy; the next filter overwrites the buffer that
        // lost.
        best.swap(filtered);
      }
    }
    const bool last = y == height - 1;
    // The filter byte goes in as its own input ahead of the row, which saves joining the two in
    // one buffer.
    stream.next_in = &bestFilter;
    stream.avail_in = 1;
    deflated = deflate(&stream, Z_NO_FLUSH) == Z_OK;
    stream.next_in = best.data();
    stream.avail_in = (uInt)rowBytes;
    int status = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
    deflated = deflated && (last ? status == Z_STREAM_END : status == Z_OK);
    // Filters predict from unfiltered bytes, so the raw row is kept for the next round, and the
    // older buffer is refilled there.
    previous.swap(row);
  }
  const size_t compressedSize = stream.total_out;
  deflateEnd(&stream);
  if (!deflated) return false;
  uint8_t header[13];
  const uint32_t sides[2] = {(uint32_t)width, (uint32_t)height};
  // Writes width and then height, high byte first: 1920 becomes 0, 0, 7, 128.
  for (int i = 0; i < 2; i++)
    for (int b = 0; b < 4; b++) header[i * 4 + b] = (uint8_t)(sides[i] >> (24 - 8 * b));
  header[8] = 16;                            // bits a sample
  header[9] = 6;                             // RGBA
  header[10] = header[11] = header[12] = 0;  // deflate, adaptive filters, no interlace
  try {
    png.assign(kSignature, kSignature + sizeof(kSignature));
    PutChunk(png, "IHDR", header, sizeof(header));
    PutChunk(png, "IDAT", compressed.data(), compressedSize);
    PutChunk(png, "IEND", nullptr, 0);
  } catch (const std::bad_alloc&) {
    // Drops the chunks already appended, so that a failure does not hand back half a file.
    png.clear();
    return false;
  }
  return true;
}
