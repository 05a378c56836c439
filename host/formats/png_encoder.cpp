#include "formats/png_encoder.h"

#include <zlib.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "formats/png_format.h"

namespace {
const int kDeflateLevel = 1;
const int kDeflateStrategy = Z_RLE;
const int kDeflateWindowBits = 15;
const int kDeflateMemoryLevel = 8;
const size_t kDeflateChunk = 1 << 16;
const uint32_t kMaxChunkLength = 0x7FFFFFFF;
enum Filter { kNone, kSub, kUp, kAverage, kPaeth, kFilterCount };

void PutBigEndian32(std::vector<uint8_t>& out, uint32_t value) {
  const uint8_t bytes[4] = {(uint8_t)(value >> 24), (uint8_t)(value >> 16), (uint8_t)(value >> 8),
                            (uint8_t)value};
  out.insert(out.end(), bytes, bytes + 4);
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
  PutBigEndian32(out, (uint32_t)size);
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  if (size > 0) out.insert(out.end(), data, data + size);
  PutBigEndian32(out, (uint32_t)crc32(0, &out[typeAt], (uInt)(size + 4)));
}

int Magnitude(int value) { return value < 0 ? -value : value; }

int PaethPredictor(int left, int up, int upLeft) {
  const int toLeft = Magnitude(up - upLeft);
  const int toUp = Magnitude(left - upLeft);
  const int toUpLeft = Magnitude(left + up - 2 * upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return left;
  return toUp <= toUpLeft ? up : upLeft;
}

// The size of a filtered byte as the estimate counts it: its value taken as signed.
int Cost(int filtered) { return Magnitude((int)(int8_t)(uint8_t)filtered); }

// The filter whose output bytes, taken as signed, sum smallest (the usual estimate of what
// deflates best), found in one pass over the row. `previous` is the row above, zeros above the
// first. The first pixel, which has nothing to its left, is taken apart so that the loop over
// the rest has no branch.
Filter ChooseFilter(const uint8_t* row, const uint8_t* previous, size_t rowBytes,
                    size_t pixelBytes) {
  long none = 0, sub = 0, up = 0, average = 0, paeth = 0;
  for (size_t i = 0; i < pixelBytes && i < rowBytes; i++) {
    const int value = row[i], above = previous[i];
    none += Cost(value);
    sub += Cost(value);
    up += Cost(value - above);
    average += Cost(value - (above >> 1));
    paeth += Cost(value - above);  // Paeth of (0, above, 0) is above
  }
  for (size_t i = pixelBytes; i < rowBytes; i++) {
    const int value = row[i], above = previous[i];
    const int left = row[i - pixelBytes], upLeft = previous[i - pixelBytes];
    none += Cost(value);
    sub += Cost(value - left);
    up += Cost(value - above);
    average += Cost(value - ((left + above) >> 1));
    paeth += Cost(value - PaethPredictor(left, above, upLeft));
  }
  const long sums[kFilterCount] = {none, sub, up, average, paeth};
  Filter best = kNone;
  for (int filter = kSub; filter < kFilterCount; filter++)
    if (sums[filter] < sums[best]) best = (Filter)filter;
  return best;
}

void FilterRow(Filter filter, const uint8_t* row, const uint8_t* previous, size_t rowBytes,
               size_t pixelBytes, uint8_t* out) {
  const size_t first = pixelBytes < rowBytes ? pixelBytes : rowBytes;
  switch (filter) {
    case kNone: memcpy(out, row, rowBytes); return;
    case kSub:
      memcpy(out, row, first);
      for (size_t i = first; i < rowBytes; i++) out[i] = (uint8_t)(row[i] - row[i - pixelBytes]);
      return;
    case kUp:
      for (size_t i = 0; i < rowBytes; i++) out[i] = (uint8_t)(row[i] - previous[i]);
      return;
    case kAverage:
      for (size_t i = 0; i < first; i++) out[i] = (uint8_t)(row[i] - (previous[i] >> 1));
      for (size_t i = first; i < rowBytes; i++)
        out[i] = (uint8_t)(row[i] - ((row[i - pixelBytes] + previous[i]) >> 1));
      return;
    case kPaeth:
      for (size_t i = 0; i < first; i++) out[i] = (uint8_t)(row[i] - previous[i]);
      for (size_t i = first; i < rowBytes; i++)
        out[i] = (uint8_t)(row[i] - PaethPredictor(row[i - pixelBytes], previous[i],
                                                   previous[i - pixelBytes]));
      return;
    case kFilterCount: return;
  }
}

// zlib's stream, ended on every path.
class Deflater {
 public:
  Deflater() { memset(&stream, 0, sizeof(stream)); }
  ~Deflater() {
    if (started) deflateEnd(&stream);
  }
  bool Start() {
    started = deflateInit2(&stream, kDeflateLevel, Z_DEFLATED, kDeflateWindowBits,
                           kDeflateMemoryLevel, kDeflateStrategy) == Z_OK;
    return started;
  }
  // Deflates `size` bytes onto `out`; `finish` ends the stream.
  bool Add(const uint8_t* bytes, size_t size, bool finish, std::vector<uint8_t>& out) {
    stream.next_in = const_cast<Bytef*>(bytes);
    stream.avail_in = (uInt)size;
    uint8_t chunk[kDeflateChunk];
    for (;;) {
      stream.next_out = chunk;
      stream.avail_out = sizeof(chunk);
      int status = deflate(&stream, finish ? Z_FINISH : Z_NO_FLUSH);
      if (status == Z_STREAM_ERROR) return false;
      out.insert(out.end(), chunk, chunk + (sizeof(chunk) - stream.avail_out));
      if (finish ? status == Z_STREAM_END : stream.avail_in == 0 && stream.avail_out > 0)
        return true;
      if (status != Z_OK && status != Z_BUF_ERROR) return false;
    }
  }

 private:
  z_stream stream;
  bool started = false;
};

// A whole PNG of `height` rows of `rowBytes` bytes each, which `fillRow(y, row)` gives in PNG's
// order (16-bit samples big-endian).
template <class RowSource>
bool Encode(int width, int height, int bitDepth, int colorType, size_t pixelBytes,
            RowSource fillRow, std::vector<uint8_t>& png) {
  png.clear();
  if (width <= 0 || height <= 0) return false;
  const uint64_t rowBytes64 = (uint64_t)width * pixelBytes;
  if ((rowBytes64 + 1) * (uint64_t)height > kMaxChunkLength) return false;  // one IDAT holds it
  const size_t rowBytes = (size_t)rowBytes64;
  try {
    std::vector<uint8_t> rows(2 * rowBytes, 0), filtered(rowBytes + 1), compressed;
    uint8_t* row = rows.data();
    uint8_t* previous = rows.data() + rowBytes;  // zeros: the row above the first
    Deflater deflater;
    if (!deflater.Start()) return false;
    for (int y = 0; y < height; y++) {
      fillRow(y, row);
      Filter filter = ChooseFilter(row, previous, rowBytes, pixelBytes);
      filtered[0] = (uint8_t)filter;
      FilterRow(filter, row, previous, rowBytes, pixelBytes, filtered.data() + 1);
      if (!deflater.Add(filtered.data(), rowBytes + 1, y == height - 1, compressed)) return false;
      std::swap(row, previous);
    }
    uint8_t header[13];
    const uint32_t sides[2] = {(uint32_t)width, (uint32_t)height};
    for (int i = 0; i < 2; i++)
      for (int b = 0; b < 4; b++) header[i * 4 + b] = (uint8_t)(sides[i] >> (24 - 8 * b));
    header[8] = (uint8_t)bitDepth;
    header[9] = (uint8_t)colorType;
    header[10] = header[11] = header[12] = 0;  // deflate, adaptive filters, no interlace
    png.assign(kPngSignature, kPngSignature + sizeof(kPngSignature));
    PutChunk(png, "IHDR", header, sizeof(header));
    PutChunk(png, "IDAT", compressed.data(), compressed.size());
    PutChunk(png, "IEND", nullptr, 0);
  } catch (const std::bad_alloc&) {
    png.clear();
    return false;
  }
  return true;
}

int ColorTypeOf(int channels) {
  const int types[] = {0, 0, 4, 2, 6};  // grey, grey-alpha, RGB, RGBA
  return types[channels];
}
}  // namespace

bool EncodePng8(int width, int height, int channels, const uint8_t* samples,
                std::vector<uint8_t>& png) {
  png.clear();
  if (channels < 1 || channels > 4 || !samples) return false;
  const size_t rowBytes = (size_t)width * channels;
  return Encode(
      width, height, 8, ColorTypeOf(channels), (size_t)channels,
      [&](int y, uint8_t* row) { memcpy(row, samples + (size_t)y * rowBytes, rowBytes); }, png);
}

bool EncodePng16(int width, int height, const uint16_t* rgba, std::vector<uint8_t>& png) {
  png.clear();
  if (!rgba) return false;
  const size_t rowSamples = (size_t)width * 4;
  return Encode(
      width, height, 16, ColorTypeOf(4), 8,
      [&](int y, uint8_t* row) {
        const uint16_t* samples = rgba + (size_t)y * rowSamples;
        for (size_t i = 0; i < rowSamples; i++) {
          row[2 * i] = (uint8_t)(samples[i] >> 8);
          row[2 * i + 1] = (uint8_t)(samples[i] & 0xFF);
        }
      },
      png);
}

bool EncodePng8OfHighBytes(int width, int height, const uint16_t* rgba, std::vector<uint8_t>& png) {
  png.clear();
  if (!rgba) return false;
  const size_t rowSamples = (size_t)width * 4;
  return Encode(
      width, height, 8, ColorTypeOf(4), 4,
      [&](int y, uint8_t* row) {
        const uint16_t* samples = rgba + (size_t)y * rowSamples;
        for (size_t i = 0; i < rowSamples; i++) row[i] = (uint8_t)(samples[i] >> 8);
      },
      png);
}
