#include "formats/png_encoder.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>

#include "formats/png_format.h"

namespace {
const int kDeflateLevel = 1;
const int kDeflateWindowBits = 15;
const int kDeflateMemoryLevel = 8;
const size_t kDeflateChunk = 1 << 16;
const size_t kDeflateDictionaryBytes = 32768;  // the window: how far back deflate looks
const uint32_t kMaxChunkLength = 0x7FFFFFFF;
// The rows are deflated in strips, on as many threads as there are strips and processors: at
// least this many filtered bytes a strip, at most this many strips. Where the strips fall
// depends on the picture's size alone, so that every machine writes the same file.
const uint64_t kLeastStripBytes = 256 * 1024;
const int kMostStrips = 8;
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

  // The row's filter type byte and its filtered bytes into out[0 .. rowBytes].
  void Apply(const uint8_t* row, const uint8_t* previous, uint8_t* out) {
    if (memcmp(row, previous, rowBytes) == 0) {
      out[0] = (uint8_t)kUp;
      memset(out + 1, 0, rowBytes);
      return;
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
  }

 private:
  const size_t rowBytes;
  const size_t pixelBytes;
  std::vector<uint8_t> forms;         // the row under each filter, one after the other
  std::vector<uint64_t> countWeight;  // c log2 c for each count c, times 1024
};

// zlib's raw deflate stream (the file's zlib header and check value are written apart, since
// the strips are deflated apart), ended on every path.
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
  // The bytes that come before the stream's own, for its first matches to reach back into.
  bool SetDictionary(const std::vector<uint8_t>& bytes) {
    return deflateSetDictionary(&stream, bytes.data(), (uInt)bytes.size()) == Z_OK;
  }
  // Deflates `size` bytes onto `out` with zlib's `flush`: Z_NO_FLUSH, Z_SYNC_FLUSH (all of it
  // out, ending on a byte boundary) or Z_FINISH (the stream's end).
  bool Add(const uint8_t* bytes, size_t size, int flush, std::vector<uint8_t>& out) {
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
};

// A run of rows deflated on its own: the raw deflate of their filtered bytes, primed with the
// filtered bytes of the rows before it (deflate's window of them), so that the strip packs
// nearly as well as it would inside one stream. A strip ends on a byte boundary with a sync
// flush, the last with the stream's end, so that the strips laid end to end are one stream.
struct Strip {
  int firstRow = 0;
  int endRow = 0;  // one past its last row
  std::vector<uint8_t> deflated;
  uLong filteredAdler = 1;  // adler32 of its filtered bytes
  uLong deflatedCrc = 0;    // crc32 of `deflated`
  bool done = false;
};

// The strips of a picture, of whole rows and nearly equal sizes.
std::vector<Strip> PlanStrips(int height, size_t rowBytes) {
  const uint64_t filteredBytes = (uint64_t)(rowBytes + 1) * (uint64_t)height;
  uint64_t count = std::min<uint64_t>(kMostStrips, filteredBytes / kLeastStripBytes);
  count = std::max<uint64_t>(1, std::min<uint64_t>(count, (uint64_t)height));
  std::vector<Strip> strips((size_t)count);
  for (size_t i = 0; i < strips.size(); i++) {
    strips[i].firstRow = (int)((uint64_t)height * i / count);
    strips[i].endRow = (int)((uint64_t)height * (i + 1) / count);
  }
  return strips;
}

// Runs work(0) .. work(count - 1) on up to `threads` threads, this one among them, and no more
// than there are processors. Without threads to be had they all run here.
template <class Work>
void RunOnThreads(int count, int threads, const Work& work) {
  const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
  const unsigned helping = std::min({(unsigned)count, (unsigned)std::max(1, threads), processors});
  std::atomic<int> next(0);
  auto takeTurns = [&] {
    for (int i = next++; i < count; i = next++) work(i);
  };
  std::vector<std::thread> helpers;
  try {
    for (unsigned t = 1; t < helping; t++) helpers.emplace_back(takeTurns);
  } catch (const std::system_error&) {
    // fewer helpers: the turns go round the ones there are
  }
  takeTurns();
  for (std::thread& helper : helpers) helper.join();
}

// zlib's strategy for the picture: its run-length matches alone (Z_RLE), or its full search for
// repeats. At level 1 the runs pack a render, whose filtered bytes are noise with runs of zeros,
// a quarter smaller and faster; the full search packs a drawing of lines, whose rows repeat one
// another's patterns, to a third the size. Which one the picture is is measured: eight samples
// of sixteen rows spread over it are filtered and deflated both ways (each sample on a thread
// where there are several), and the smaller sum wins (the runs when they tie). A picture of 128
// rows or fewer is measured whole, as one sample.
template <class RowSource>
int ChooseStrategy(int height, size_t rowBytes, size_t pixelBytes, const RowSource& fillRow) {
  const int kMostSamples = 8, kSampleRows = 16;
  const int strategies[2] = {Z_RLE, Z_DEFAULT_STRATEGY};
  const bool whole = height <= kMostSamples * kSampleRows;
  const int samples = whole ? 1 : kMostSamples;
  size_t sizes[kMostSamples][2] = {};
  bool measured[kMostSamples] = {};
  // A picture of one strip is too small to be worth a thread.
  const int threads = PlanStrips(height, rowBytes).size() > 1 ? samples : 1;
  RunOnThreads(samples, threads, [&](int sample) {
    const int first = (int)((long long)sample * height / samples);
    const int last = whole ? height : first + kSampleRows;
    try {
      RowFilter rowFilter(rowBytes, pixelBytes);
      std::vector<uint8_t> rows(2 * rowBytes, 0), filtered(rowBytes + 1), bytes;
      uint8_t* row = rows.data();
      uint8_t* previous = rows.data() + rowBytes;  // zeros: the row above the first
      if (first > 0) fillRow(first - 1, previous);
      for (int y = first; y < last; y++) {
        fillRow(y, row);
        rowFilter.Apply(row, previous, filtered.data());
        bytes.insert(bytes.end(), filtered.begin(), filtered.end());
        std::swap(row, previous);
      }
      for (int i = 0; i < 2; i++) {
        Deflater deflater;
        std::vector<uint8_t> compressed;
        if (!deflater.Start(strategies[i]) ||
            !deflater.Add(bytes.data(), bytes.size(), Z_FINISH, compressed))
          return;
        sizes[sample][i] = compressed.size();
      }
      measured[sample] = true;
    } catch (const std::bad_alloc&) {
      // not measured
    }
  });
  size_t totals[2] = {0, 0};
  for (int sample = 0; sample < samples; sample++) {
    if (!measured[sample]) return Z_RLE;
    totals[0] += sizes[sample][0];
    totals[1] += sizes[sample][1];
  }
  return totals[1] < totals[0] ? Z_DEFAULT_STRATEGY : Z_RLE;
}

// Filters and deflates one strip; `done` tells whether it worked. Runs on any thread: it only
// reads the rows.
template <class RowSource>
void DeflateStrip(Strip& strip, bool last, size_t rowBytes, size_t pixelBytes, int strategy,
                  const RowSource& fillRow) {
  try {
    RowFilter rowFilter(rowBytes, pixelBytes);
    std::vector<uint8_t> rows(2 * rowBytes, 0), filtered(rowBytes + 1), dictionary;
    uint8_t* row = rows.data();
    uint8_t* previous = rows.data() + rowBytes;  // zeros: the row above the first
    // The rows before the strip filtered as the strip before did, for the dictionary: as many
    // as fill the window.
    const int rowsBefore = (int)std::min<uint64_t>(
        (uint64_t)strip.firstRow, (kDeflateDictionaryBytes + rowBytes) / (rowBytes + 1));
    const int from = strip.firstRow - rowsBefore;
    if (from > 0) fillRow(from - 1, previous);
    for (int y = from; y < strip.firstRow; y++) {
      fillRow(y, row);
      rowFilter.Apply(row, previous, filtered.data());
      dictionary.insert(dictionary.end(), filtered.begin(), filtered.end());
      std::swap(row, previous);
    }
    if (dictionary.size() > kDeflateDictionaryBytes)
      dictionary.erase(dictionary.begin(), dictionary.end() - kDeflateDictionaryBytes);
    Deflater deflater;
    if (!deflater.Start(strategy)) return;
    if (!dictionary.empty() && !deflater.SetDictionary(dictionary)) return;
    for (int y = strip.firstRow; y < strip.endRow; y++) {
      fillRow(y, row);
      rowFilter.Apply(row, previous, filtered.data());
      strip.filteredAdler = adler32(strip.filteredAdler, filtered.data(), (uInt)(rowBytes + 1));
      const int flush = y + 1 < strip.endRow ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
      if (!deflater.Add(filtered.data(), rowBytes + 1, flush, strip.deflated)) return;
      std::swap(row, previous);
    }
    strip.deflatedCrc = crc32(0, strip.deflated.data(), (uInt)strip.deflated.size());
    strip.done = true;
  } catch (const std::bad_alloc&) {
    // not done
  }
}

// zlib's two header bytes for a 32 KB window at kDeflateLevel, as zlib writes them: level 1 and
// the run-length strategy both count as its fastest (flags 0).
void PutZlibHeader(std::vector<uint8_t>& out) {
  unsigned header = (Z_DEFLATED + ((kDeflateWindowBits - 8) << 4)) << 8;
  static_assert(kDeflateLevel < 2, "the level's flags are 0 below level 2");
  header += 31 - header % 31;
  out.push_back((uint8_t)(header >> 8));
  out.push_back((uint8_t)header);
}

// The IDAT chunk of the strips: zlib's header, the strips end to end and the adler32 of all the
// filtered bytes, with the chunk's crc32 made of the strips' own. False when it would be longer
// than a chunk may be.
bool PutImageData(const std::vector<Strip>& strips, size_t rowBytes, std::vector<uint8_t>& png) {
  uint64_t length = 2 + 4;
  for (const Strip& strip : strips) length += strip.deflated.size();
  if (length > kMaxChunkLength) return false;
  png.reserve(png.size() + (size_t)length + 12 + 12);
  PutBigEndian32(png, (uint32_t)length);
  const size_t typeAt = png.size();
  png.insert(png.end(), {'I', 'D', 'A', 'T'});
  PutZlibHeader(png);
  uLong crc = crc32(0, &png[typeAt], (uInt)(png.size() - typeAt));
  uLong adler = 1;
  for (const Strip& strip : strips) {
    png.insert(png.end(), strip.deflated.begin(), strip.deflated.end());
    crc = crc32_combine(crc, strip.deflatedCrc, (z_off_t)strip.deflated.size());
    const uint64_t filteredBytes = (uint64_t)(rowBytes + 1) * (strip.endRow - strip.firstRow);
    adler = adler32_combine(adler, strip.filteredAdler, (z_off_t)filteredBytes);
  }
  const size_t adlerAt = png.size();
  PutBigEndian32(png, (uint32_t)adler);
  crc = crc32(crc, &png[adlerAt], 4);
  PutBigEndian32(png, (uint32_t)crc);
  return true;
}

// A whole PNG of `height` rows of `rowBytes` bytes each, which `fillRow(y, row)` gives in PNG's
// order (16-bit samples big-endian), for any y in any order and from any thread.
template <class RowSource>
bool Encode(int width, int height, int bitDepth, int colorType, size_t pixelBytes,
            RowSource fillRow, std::vector<uint8_t>& png) {
  png.clear();
  if (width <= 0 || height <= 0) return false;
  const uint64_t rowBytes64 = (uint64_t)width * pixelBytes;
  if ((rowBytes64 + 1) * (uint64_t)height > kMaxChunkLength) return false;  // one IDAT holds it
  const size_t rowBytes = (size_t)rowBytes64;
  try {
    const int strategy = ChooseStrategy(height, rowBytes, pixelBytes, fillRow);
    std::vector<Strip> strips = PlanStrips(height, rowBytes);
    const int stripCount = (int)strips.size();
    RunOnThreads(stripCount, stripCount, [&](int i) {
      DeflateStrip(strips[i], i == stripCount - 1, rowBytes, pixelBytes, strategy, fillRow);
    });
    for (const Strip& strip : strips)
      if (!strip.done) return false;
    uint8_t header[13];
    const uint32_t sides[2] = {(uint32_t)width, (uint32_t)height};
    for (int i = 0; i < 2; i++)
      for (int b = 0; b < 4; b++) header[i * 4 + b] = (uint8_t)(sides[i] >> (24 - 8 * b));
    header[8] = (uint8_t)bitDepth;
    header[9] = (uint8_t)colorType;
    header[10] = header[11] = header[12] = 0;  // deflate, adaptive filters, no interlace
    png.assign(kPngSignature, kPngSignature + sizeof(kPngSignature));
    PutChunk(png, "IHDR", header, sizeof(header));
    if (!PutImageData(strips, rowBytes, png)) {
      png.clear();
      return false;
    }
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
