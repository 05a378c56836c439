#include "formats/png_encoder.h"

#include <zlib.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "formats/png_format.h"

namespace {
const int kDeflateLevel = 1;
const int kDeflateWindowBits = 15;
const int kDeflateMemoryLevel = 8;
const size_t kDeflateChunk = 1 << 16;
// zlib's two-byte header for a 32 KB window and the fastest level, which the image data begins
// with: the stream is deflated raw and wrapped here (see Encode).
const uint8_t kZlibHeader[2] = {0x78, 0x01};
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

// Filters each row with the filter whose bytes carry the least information: the smallest
// entropy of their histogram, sum of c log2(N / c) over the counts c of the row's N bytes. On a
// 4K render, a matted frame and a drawing of 10,000 helpers that chose 2 to 23 % smaller files
// than the smallest sum of the bytes taken as signed, which libpng and most encoders use, at
// the cost of five histograms a row. A row equal to the one above is all zeros under Up and
// takes it at once, as a flat fill's rows do.
class RowFilter {
 public:
  RowFilter(size_t rowBytes, size_t pixelBytes)
      : rowBytes(rowBytes),
        pixelBytes(pixelBytes),
        forms(kFilterCount * rowBytes),
        countWeight(rowBytes + 1) {
    // The entropy is N log2 N less the sum of c log2 c, so the row with the largest such sum has
    // the least; in fixed point, so that every count weighs the same in every comparison.
    for (size_t c = 2; c <= rowBytes; c++)
      countWeight[c] = (uint64_t)((double)c * std::log2((double)c) * 1024.0);
  }

  // The row's filter type byte and its filtered bytes into out[0 .. rowBytes]. True for a row
  // equal to the one above, which gives Up and zeros.
  bool Apply(const uint8_t* row, const uint8_t* previous, uint8_t* out) {
    if (memcmp(row, previous, rowBytes) == 0) {
      out[0] = (uint8_t)kUp;
      memset(out + 1, 0, rowBytes);
      return true;
    }
    Filter best = kNone;
    uint64_t bestWeight = 0;
    for (int filter = kNone; filter < kFilterCount; filter++) {
      uint8_t* form = &forms[(size_t)filter * rowBytes];
      FilterRow((Filter)filter, row, previous, rowBytes, pixelBytes, form);
      uint32_t counts[256] = {};
      for (size_t i = 0; i < rowBytes; i++) counts[form[i]]++;
      uint64_t weight = 0;
      for (int value = 0; value < 256; value++) weight += countWeight[counts[value]];
      if (filter == kNone || weight > bestWeight) {
        best = (Filter)filter;
        bestWeight = weight;
      }
    }
    out[0] = (uint8_t)best;
    memcpy(out + 1, &forms[(size_t)best * rowBytes], rowBytes);
    return false;
  }

 private:
  const size_t rowBytes;
  const size_t pixelBytes;
  std::vector<uint8_t> forms;         // the row under each filter, one after the other
  std::vector<uint64_t> countWeight;  // c log2 c for each count c, times 1024
};

// zlib's raw deflate stream (no header, no checksum), ended on every path.
class Deflater {
 public:
  Deflater() { memset(&stream, 0, sizeof(stream)); }
  ~Deflater() {
    if (started) deflateEnd(&stream);
  }
  bool Start(int strategy) {
    started = deflateInit2(&stream, kDeflateLevel, Z_DEFLATED, -kDeflateWindowBits,
                           kDeflateMemoryLevel, strategy) == Z_OK;
    return started;
  }
  // Forgets the bytes deflated so far, so that what follows refers to none of them.
  bool Restart() {
    fed = false;
    return deflateReset(&stream) == Z_OK;
  }
  // Deflates `size` bytes onto `out`. Z_SYNC_FLUSH ends the blocks so far on a byte, none of
  // them the last; Z_FINISH ends the stream.
  bool Add(const uint8_t* bytes, size_t size, int flush, std::vector<uint8_t>& out) {
    if (flush == Z_SYNC_FLUSH && !fed && size == 0) return true;
    fed = flush == Z_NO_FLUSH;
    stream.next_in = const_cast<Bytef*>(bytes);
    stream.avail_in = (uInt)size;
    uint8_t chunk[kDeflateChunk];
    for (;;) {
      stream.next_out = chunk;
      stream.avail_out = sizeof(chunk);
      int status = deflate(&stream, flush);
      if (status == Z_STREAM_ERROR) return false;
      out.insert(out.end(), chunk, chunk + (sizeof(chunk) - stream.avail_out));
      if (flush == Z_FINISH ? status == Z_STREAM_END : stream.avail_in == 0 && stream.avail_out > 0)
        return true;
      if (status != Z_OK && status != Z_BUF_ERROR) return false;
    }
  }

 private:
  z_stream stream;
  bool started = false;
  bool fed = false;  // bytes went in since the last flush or restart
};

// A run of rows equal to the row above, whose filtered rows (Up, then zeros) are all the same:
// `rows` of them are deflated once, on a stream of their own ended on a byte, and those bytes
// stand for every `rows` of them in a run. Deflate's blocks follow one another, so the bytes fit
// anywhere between two flushed parts of the stream, as long as neither refers into the other.
// A flat fill deflates a few megabytes instead of all its rows, and the file grows by a few
// dozen bytes a run.
class RepeatedRows {
 public:
  RepeatedRows(size_t rowBytes, int strategy)
      : stride(rowBytes + 1),
        rows(kPngRepeatedRunBytes / stride > 0 ? kPngRepeatedRunBytes / stride : 1),
        strategy(strategy),
        row(stride, 0) {
    row[0] = (uint8_t)kUp;
    rowCheck = adler32(adler32(0L, Z_NULL, 0), row.data(), (uInt)stride);
  }

  // The filtered row, Up and zeros, and its Adler-32.
  const uint8_t* Row() const { return row.data(); }
  uLong RowCheck() const { return rowCheck; }

  // The deflated bytes of `rows` of them (made on the first call; empty without memory), and
  // their Adler-32.
  const std::vector<uint8_t>& Deflated() {
    if (!deflated.empty()) return deflated;
    Deflater deflater;
    if (!deflater.Start(strategy)) return deflated;
    runCheck = adler32(0L, Z_NULL, 0);
    for (size_t i = 0; i < rows; i++) {
      if (!deflater.Add(row.data(), stride, Z_NO_FLUSH, deflated)) {
        deflated.clear();
        return deflated;
      }
      runCheck = adler32_combine(runCheck, rowCheck, (z_off_t)stride);
    }
    if (!deflater.Add(nullptr, 0, Z_SYNC_FLUSH, deflated)) deflated.clear();
    return deflated;
  }
  uLong RunCheck() const { return runCheck; }

  const size_t stride;
  const size_t rows;

 private:
  const int strategy;
  std::vector<uint8_t> row;
  uLong rowCheck = 0;
  std::vector<uint8_t> deflated;
  uLong runCheck = 0;
};

// zlib's strategy for the picture: its run-length matches alone (Z_RLE), or its full search for
// repeats. At level 1 the runs pack a render, whose filtered bytes are noise with runs of zeros,
// a quarter smaller and faster; the full search packs a drawing of lines, whose rows repeat one
// another's patterns, to a third the size. Which one the picture is is measured: eight strips of
// sixteen rows spread over it are filtered and deflated both ways, and the smaller wins (the
// runs when they tie). A picture of 128 rows or fewer is measured whole.
template <class RowSource>
int ChooseStrategy(int height, size_t rowBytes, RowFilter& rowFilter, RowSource& fillRow) {
  const int kStrips = 8, kStripRows = 16;
  std::vector<uint8_t> rows(2 * rowBytes), filtered(rowBytes + 1), sample;
  uint8_t* row = rows.data();
  uint8_t* previous = rows.data() + rowBytes;
  for (int strip = 0; strip < kStrips; strip++) {
    int first = height <= kStrips * kStripRows ? strip * height / kStrips
                                               : (int)((long long)strip * height / kStrips);
    int last = height <= kStrips * kStripRows ? (strip + 1) * height / kStrips : first + kStripRows;
    if (first >= last) continue;
    if (first == 0)
      memset(previous, 0, rowBytes);
    else
      fillRow(first - 1, previous);
    for (int y = first; y < last; y++) {
      fillRow(y, row);
      rowFilter.Apply(row, previous, filtered.data());
      sample.insert(sample.end(), filtered.begin(), filtered.end());
      std::swap(row, previous);
    }
  }
  size_t sizes[2] = {0, 0};
  const int strategies[2] = {Z_RLE, Z_DEFAULT_STRATEGY};
  for (int i = 0; i < 2; i++) {
    Deflater deflater;
    std::vector<uint8_t> compressed;
    if (!deflater.Start(strategies[i]) ||
        !deflater.Add(sample.data(), sample.size(), Z_FINISH, compressed))
      return Z_RLE;
    sizes[i] = compressed.size();
  }
  return sizes[1] < sizes[0] ? Z_DEFAULT_STRATEGY : Z_RLE;
}

// A whole PNG of `height` rows of `rowBytes` bytes each, which `fillRow(y, row)` gives in PNG's
// order (16-bit samples big-endian), for any y in any order.
template <class RowSource>
bool Encode(int width, int height, int bitDepth, int colorType, size_t pixelBytes,
            RowSource fillRow, std::vector<uint8_t>& png) {
  png.clear();
  if (width <= 0 || height <= 0) return false;
  const uint64_t rowBytes64 = (uint64_t)width * pixelBytes;
  if ((rowBytes64 + 1) * (uint64_t)height > kMaxChunkLength) return false;  // one IDAT holds it
  const size_t rowBytes = (size_t)rowBytes64;
  try {
    RowFilter rowFilter(rowBytes, pixelBytes);
    const int strategy = ChooseStrategy(height, rowBytes, rowFilter, fillRow);
    std::vector<uint8_t> rows(2 * rowBytes, 0), filtered(rowBytes + 1);
    std::vector<uint8_t> compressed(kZlibHeader, kZlibHeader + sizeof(kZlibHeader));
    uLong check = adler32(0L, Z_NULL, 0);
    uint8_t* row = rows.data();
    uint8_t* previous = rows.data() + rowBytes;  // zeros: the row above the first
    Deflater deflater;
    if (!deflater.Start(strategy)) return false;
    RepeatedRows repeated(rowBytes, strategy);
    size_t waiting = 0;  // rows equal to the one above, not yet deflated
    // The waiting rows one by one, a run too short for the deflated run's bytes.
    auto addWaiting = [&] {
      for (; waiting > 0; waiting--) {
        if (!deflater.Add(repeated.Row(), repeated.stride, Z_NO_FLUSH, compressed)) return false;
        check = adler32_combine(check, repeated.RowCheck(), (z_off_t)repeated.stride);
      }
      return true;
    };
    for (int y = 0; y < height; y++) {
      fillRow(y, row);
      const bool same = rowFilter.Apply(row, previous, filtered.data());
      std::swap(row, previous);
      if (same) {
        if (++waiting < repeated.rows) continue;
        const std::vector<uint8_t>& run = repeated.Deflated();
        if (run.empty() || !deflater.Add(nullptr, 0, Z_SYNC_FLUSH, compressed) ||
            !deflater.Restart())
          return false;
        compressed.insert(compressed.end(), run.begin(), run.end());
        check =
            adler32_combine(check, repeated.RunCheck(), (z_off_t)(repeated.rows * repeated.stride));
        waiting = 0;
        continue;
      }
      if (!addWaiting() || !deflater.Add(filtered.data(), rowBytes + 1, Z_NO_FLUSH, compressed))
        return false;
      check = adler32(check, filtered.data(), (uInt)(rowBytes + 1));
    }
    if (!addWaiting() || !deflater.Add(nullptr, 0, Z_FINISH, compressed)) return false;
    PutBigEndian32(compressed, (uint32_t)check);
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
