/*
 * Turns a PNG in memory into 16-bit RGBA in two stages. The first walks the chunks, checks their
 * bounds and checksums, and records the header and where the image data lies, without decoding a
 * pixel. The second relies on that record: plain images are inflated, unfiltered and widened row
 * by row, and the other kinds go through stb_image, palette images after an extra pass over their
 * indices. The record points into the caller's bytes, which must stay in place until decoding
 * ends. A failure travels back as a result code, with its size and detail kept beside it for the
 * message.
 */
#include "formats/png_decoder.h"

#include <zlib.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "formats/png_format.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 65535  // kMaxImageSide; the walk refuses larger ones first
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include "stb_image.h"
#pragma GCC diagnostic pop

namespace {
static_assert(STBI_MAX_DIMENSIONS == kMaxImageSide, "stb_image takes the sides the walk allows");

const uint32_t kMaxChunkLength = 0x7FFFFFFF;  // PNG's own limit on a chunk and on a side
// Deflate makes at most 1032 bytes of one (a 258-byte match in two bits); the slack covers a
// stream's header and its end.
const uint64_t kMostInflatedPerByte = 1032;
const uint64_t kInflateSlack = 1024;

enum ColorType { kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgba = 6 };

// The casts come before the shifts because a byte of 128 or more, promoted to int, would be
// shifted into the sign bit.
uint32_t BigEndian32(const unsigned char* p) {
  return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

bool IsType(const unsigned char* type, const char* name) { return memcmp(type, name, 4) == 0; }

// A chunk type as text; a byte that is no letter shows as '?'.
std::string TypeName(const unsigned char* type) {
  std::string name;
  for (int i = 0; i < 4; i++) {
    bool letter = (type[i] >= 'A' && type[i] <= 'Z') || (type[i] >= 'a' && type[i] <= 'z');
    name += letter ? (char)type[i] : '?';
  }
  return name;
}

// A view into the caller's file bytes; it owns nothing.
struct ByteRange {
  const unsigned char* bytes;
  size_t size;
};

// What the walk over the chunks found.
struct PngLayout {
  uint32_t width = 0;
  uint32_t height = 0;
  int bitDepth = 0;
  int colorType = 0;
  int interlace = 0;
  bool transparency = false;  // a tRNS chunk
  int paletteEntries = -1;    // from PLTE; -1 without one
  // The IDAT chunks' data in file order. Together they are one zlib stream, cut at arbitrary
  // places, so a row may begin in one range and end in another.
  std::vector<ByteRange> imageData;
  uint64_t imageDataBytes = 0;
};

// Samples stored per pixel; a palette pixel is a single index. The 0 for an undefined colour type
// is what ReadHeader tests to refuse it.
int ChannelsOf(int colorType) {
  switch (colorType) {
    case kGrey: return 1;
    case kRgb: return 3;
    case kPalette: return 1;
    case kGreyAlpha: return 2;
    case kRgba: return 4;
  }
  return 0;
}

bool DepthAllowed(int colorType, int depth) {
  switch (colorType) {
    case kGrey: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case kPalette: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case kRgb:
    case kGreyAlpha:
    case kRgba: return depth == 8 || depth == 16;
  }
  return false;
}

PngReadResult Refuse(PngReadResult result, PngReadFailure& failure, const std::string& detail) {
  failure.detail = detail;
  return result;
}

// Needs the 13 data bytes of IHDR, which the caller has checked: width, height, then one byte each
// for bit depth, colour type, compression, filter and interlace.
PngReadResult ReadHeader(const unsigned char* data, PngLayout& layout, PngReadFailure& failure) {
  layout.width = BigEndian32(data);
  layout.height = BigEndian32(data + 4);
  layout.bitDepth = data[8];
  layout.colorType = data[9];
  layout.interlace = data[12];
  if (layout.width == 0 || layout.height == 0 || layout.width > kMaxChunkLength ||
      layout.height > kMaxChunkLength)
    return Refuse(PngReadResult::kBadHeader, failure, "a side of 0 or beyond 2^31 - 1");
  // Stored before the remaining checks, so that later refusals can name the size. The limit above
  // makes both sides fit an int.
  failure.width = (int)layout.width;
  failure.height = (int)layout.height;
  if (ChannelsOf(layout.colorType) == 0)
    return Refuse(PngReadResult::kBadHeader, failure,
                  "colour type " + std::to_string(layout.colorType));
  if (!DepthAllowed(layout.colorType, layout.bitDepth))
    return Refuse(PngReadResult::kBadHeader, failure,
                  "bit depth " + std::to_string(layout.bitDepth) + " for colour type " +
                      std::to_string(layout.colorType));
  if (data[10] != 0 || data[11] != 0 || layout.interlace > 1)
    return Refuse(PngReadResult::kBadHeader, failure,
                  "an unknown compression, filter or interlace");
  return PngReadResult::kOk;
}

// Checks every chunk against the bytes, reads the header, and finds the image data.
PngReadResult WalkChunks(const unsigned char* bytes, size_t size, PngLayout& layout,
                         PngReadFailure& failure) {
  if (size < sizeof(kPngSignature) || memcmp(bytes, kPngSignature, sizeof(kPngSignature)) != 0)
    return PngReadResult::kNotPng;
  size_t at = sizeof(kPngSignature);
  bool first = true;
  for (;;) {
    // The 8 bytes are a chunk's length and type. The offset never passes the size, because each
    // step below was checked first, so the subtraction cannot wrap.
    if (size - at < 8) return PngReadResult::kTruncated;
    const uint32_t length = BigEndian32(bytes + at);
    const unsigned char* type = bytes + at + 4;
    if (length > kMaxChunkLength)
      return Refuse(PngReadResult::kCorrupt, failure, "a chunk longer than PNG allows");
    // The 4 is the checksum after the data. Once this holds, the whole chunk can be read without
    // further bounds checks.
    if ((uint64_t)(size - at - 8) < (uint64_t)length + 4) return PngReadResult::kTruncated;
    const unsigned char* data = bytes + at + 8;
    // The checksum covers the type and the data, and is the only sign of a damaged chunk that
    // still decodes.
    const uint32_t checksum = (uint32_t)crc32(crc32(0L, Z_NULL, 0), type, 4 + length);
    if (checksum != BigEndian32(data + length))
      return Refuse(
          PngReadResult::kCorrupt, failure,
          "chunk " + TypeName(type) + " at offset " + std::to_string(at) + ": checksum differs");
    if (first) {
      if (!IsType(type, "IHDR") || length != 13)
        return Refuse(PngReadResult::kBadHeader, failure, "no 13-byte IHDR chunk first");
      PngReadResult header = ReadHeader(data, layout, failure);
      if (header != PngReadResult::kOk) return header;
      first = false;
    } else if (IsType(type, "IHDR")) {
      return Refuse(PngReadResult::kCorrupt, failure,
                    "a second IHDR chunk at offset " + std::to_string(at));
    } else if (IsType(type, "PLTE")) {
      // An entry is three bytes, so 768 bytes make the most, 256 entries. A count already set
      // means a second PLTE.
      if (length == 0 || length % 3 != 0 || length > 3 * 256 || layout.paletteEntries >= 0)
        return Refuse(PngReadResult::kCorrupt, failure,
                      "a bad PLTE chunk at offset " + std::to_string(at));
      layout.paletteEntries = (int)(length / 3);
    } else if (IsType(type, "IDAT")) {
      // Empty chunks are recorded too; InflateRows steps over them, and DecodeWithStb looks at the
      // first one's size.
      layout.imageData.push_back(ByteRange{data, length});
      layout.imageDataBytes += length;
    } else if (IsType(type, "tRNS")) {
      layout.transparency = true;
    } else if (IsType(type, "IEND")) {
      // This leaves the endless loop, so bytes after IEND are not looked at.
      break;
    }
    // Length, type and checksum take 4 bytes each besides the data.
    at += 12 + (size_t)length;
  }
  if (layout.imageDataBytes == 0) return Refuse(PngReadResult::kCorrupt, failure, "no image data");
  if (layout.colorType == kPalette && layout.paletteEntries < 0)
    return Refuse(PngReadResult::kCorrupt, failure, "a palette image without a PLTE chunk");
  // The sizes are judged only after the whole walk, so a damaged chunk is reported ahead of an
  // image that is too big.
  if (layout.width > (uint32_t)kMaxImageSide || layout.height > (uint32_t)kMaxImageSide)
    return PngReadResult::kTooWide;
  if ((uint64_t)layout.width * layout.height > (uint64_t)kMaxImagePixels)
    return PngReadResult::kTooLarge;
  // The pixels' bits, without filter bytes: less than any layout of them needs.
  uint64_t leastInflated = (uint64_t)layout.width * layout.height *
                           (uint64_t)(ChannelsOf(layout.colorType) * layout.bitDepth) / 8;
  // Stops a tiny file from claiming a huge image before memory is set aside for it. An 8-bit RGBA
  // image of 4000 x 4000 holds 64,000,000 bytes: 62,014 bytes of image data could make at most
  // 63,999,472 and are refused, while 62,015 pass.
  if (leastInflated > layout.imageDataBytes * kMostInflatedPerByte + kInflateSlack)
    return Refuse(PngReadResult::kCorrupt, failure, "too little image data for its size");
  return PngReadResult::kOk;
}

// Returns the neighbour nearest to left + up - upLeft. With 10, 20 and 12 the estimate is 18, the
// distances are 8, 2 and 6, and up is chosen. Ties go to left, then up, then upLeft; PNG fixes
// that order, and another one would decode to different pixels.
uint8_t Paeth(int left, int up, int upLeft) {
  int estimate = left + up - upLeft;
  int toLeft = estimate > left ? estimate - left : left - estimate;
  int toUp = estimate > up ? estimate - up : up - estimate;
  int toUpLeft = estimate > upLeft ? estimate - upLeft : upLeft - estimate;
  if (toLeft <= toUp && toLeft <= toUpLeft) return (uint8_t)left;
  return (uint8_t)(toUp <= toUpLeft ? up : upLeft);
}

// Undoes a row's filter in place; `previous` is the row above, already unfiltered (zeros for the
// first row). kPixelBytes is 0 for a size known only at run time (`pixelBytes`); the sizes of
// 8- and 16-bit RGBA are compiled apart, so that each pixel's bytes are undone side by side.
template <size_t kPixelBytes>
bool Unfilter(int filter, uint8_t* row, const uint8_t* previous, size_t rowBytes,
              size_t pixelBytes) {
  const size_t step = kPixelBytes != 0 ? kPixelBytes : pixelBytes;
  switch (filter) {
    case 0: return true;
    case 1:
      // Goes left to right because each byte needs its already restored neighbour one pixel back.
      // Sums wrap at 256, as PNG defines: 200 + 100 gives 44. The first pixel has no left
      // neighbour and stays as it is.
      for (size_t i = step; i < rowBytes; i++) row[i] = (uint8_t)(row[i] + row[i - step]);
      return true;
    case 2:
      for (size_t i = 0; i < rowBytes; i++) row[i] = (uint8_t)(row[i] + previous[i]);
      return true;
    case 3:
      // The first pixel's missing left neighbour counts as 0, which leaves half of the byte above.
      for (size_t i = 0; i < step; i++) row[i] = (uint8_t)(row[i] + (previous[i] >> 1));
      // The two neighbours are added as ints, so the average keeps its ninth bit: 255 and 255 give
      // 255.
      for (size_t i = step; i < rowBytes; i++)
        row[i] = (uint8_t)(row[i] + ((row[i - step] + previous[i]) >> 1));
      return true;
    case 4:
      // With left and upLeft both 0, Paeth would choose the byte above, so it is added directly.
      for (size_t i = 0; i < step; i++) row[i] = (uint8_t)(row[i] + previous[i]);
      for (size_t i = step; i < rowBytes; i++)
        row[i] = (uint8_t)(row[i] + Paeth(row[i - step], previous[i], previous[i - step]));
      return true;
  }
  // PNG defines filters 0 to 4 only; the caller reports anything else as corrupt.
  return false;
}

bool Unfilter(int filter, uint8_t* row, const uint8_t* previous, size_t rowBytes,
              size_t pixelBytes) {
  // Four bytes are also the size of a 16-bit grey-alpha pixel, which shares that instance; filters
  // work on bytes and do not care what the samples mean.
  switch (pixelBytes) {
    case 4: return Unfilter<4>(filter, row, previous, rowBytes, pixelBytes);
    case 8: return Unfilter<8>(filter, row, previous, rowBytes, pixelBytes);
  }
  return Unfilter<0>(filter, row, previous, rowBytes, pixelBytes);
}

// The index counts samples, not bytes. Sixteen-bit samples are stored high byte first; for 8 bits
// the factor 257 maps 0 to 0, 128 to 32896 and 255 to 65535, so both ends of the range are met
// exactly.
template <int kDepth>
uint16_t Sample(const uint8_t* row, size_t i) {
  if (kDepth == 16) return (uint16_t)(row[2 * i] << 8 | row[2 * i + 1]);
  return (uint16_t)(row[i] * 257);
}

// An unfiltered RGBA row's samples as they are, eight bytes at a time where SSE2 is there (the
// host's build has it): an 8-bit sample times 257 is the byte beside itself, a 16-bit one its
// two bytes swapped.
template <int kDepth>
void RgbaSamples(const uint8_t* row, uint32_t width, uint16_t* out) {
  const size_t count = (size_t)width * 4;
  size_t i = 0;
#if defined(__SSE2__)
  if (kDepth == 8) {
    // Sixteen bytes, four pixels, become two stores of eight samples. The bound keeps the load
    // within the row, and the unaligned forms are needed because a row starts one byte after its
    // filter byte.
    for (; i + 16 <= count; i += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(bytes, bytes));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(bytes, bytes));
    }
  } else {
    for (; i + 8 <= count; i += 8) {
      const __m128i pairs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 2 * i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                       _mm_or_si128(_mm_slli_epi16(pairs, 8), _mm_srli_epi16(pairs, 8)));
    }
  }
#endif
  // Takes what the wide steps left over, or the whole row without SSE2. Five 8-bit pixels are 20
  // samples: 16 are done above and 4 here.
  for (; i < count; i++) out[i] = Sample<kDepth>(row, i);
}

// One unfiltered row of kChannels samples a pixel into RGBA.
template <int kDepth, int kChannels>
void ToRgba(const uint8_t* row, uint32_t width, uint16_t* out) {
  if (kChannels == 4) {
    RgbaSamples<kDepth>(row, width, out);
    return;
  }
  for (uint32_t x = 0; x < width; x++, out += 4) {
    const size_t first = (size_t)x * kChannels;
    // Grey is repeated into red, green and blue; an image without alpha becomes opaque, 65535.
    if (kChannels <= 2) {
      out[0] = out[1] = out[2] = Sample<kDepth>(row, first);
      out[3] = kChannels == 2 ? Sample<kDepth>(row, first + 1) : 65535;
    } else {
      for (int c = 0; c < 3; c++) out[c] = Sample<kDepth>(row, first + c);
      out[3] = kChannels == 4 ? Sample<kDepth>(row, first + 3) : 65535;
    }
  }
}

// Picks the instance once per row, so that the loop over the pixels has its channel count fixed at
// compile time.
template <int kDepth>
void ToRgba(const uint8_t* row, uint32_t width, int channels, uint16_t* out) {
  switch (channels) {
    case 1: ToRgba<kDepth, 1>(row, width, out); break;
    case 2: ToRgba<kDepth, 2>(row, width, out); break;
    case 3: ToRgba<kDepth, 3>(row, width, out); break;
    default: ToRgba<kDepth, 4>(row, width, out);
  }
}

// The image data of a plain 8- or 16-bit image inflated a row at a time into `image`.
PngReadResult InflateRows(const PngLayout& layout, Image16& image, PngReadFailure& failure) {
  const int channels = ChannelsOf(layout.colorType);
  // Whole bytes, as the depth is 8 or 16 here: 16-bit RGB gives 3 * 16 / 8 = 6.
  const size_t pixelBytes = (size_t)channels * layout.bitDepth / 8;
  const size_t rowBytes = (size_t)layout.width * pixelBytes;
  const size_t lineSamples = (size_t)layout.width * 4;
  std::vector<uint8_t> rows;
  std::vector<uint16_t> line;
  // Each line is made in `line`, which stays in the cache, and appended: the image's memory is
  // written once, not zeroed first.
  try {
    image.rgba.reserve(lineSamples * layout.height);
    // Two rows, each with its leading filter byte: the one being inflated and the one above it.
    rows.assign(2 * (rowBytes + 1), 0);
    line.resize(lineSamples);
  } catch (const std::bad_alloc&) {
    return PngReadResult::kTooLarge;
  }
  uint8_t* current = rows.data();
  uint8_t* previous = rows.data() + rowBytes + 1;  // zeros: the row above the first
  z_stream stream;
  // Zeroed fields make zlib use its own allocator, and the input count of 0 makes the loop fetch
  // the first range.
  memset(&stream, 0, sizeof(stream));
  if (inflateInit(&stream) != Z_OK) return PngReadResult::kTooLarge;
  PngReadResult result = PngReadResult::kOk;
  size_t nextRange = 0;
  bool ended = false;
  for (uint32_t y = 0; y < layout.height && result == PngReadResult::kOk; y++) {
    stream.next_out = current;
    stream.avail_out = (uInt)(rowBytes + 1);
    // Fills exactly one row with its filter byte. The stream keeps its state between rows, so
    // input left from one row carries on into the next.
    while (stream.avail_out > 0) {
      // The stream may end just as the last row is filled; it is an error only when a row still
      // wants bytes.
      if (ended) {
        result = Refuse(PngReadResult::kCorrupt, failure, "too little image data");
        break;
      }
      if (stream.avail_in == 0) {
        if (nextRange == layout.imageData.size()) {
          result = Refuse(PngReadResult::kCorrupt, failure, "too little image data");
          break;
        }
        stream.next_in = const_cast<Bytef*>(layout.imageData[nextRange].bytes);
        stream.avail_in = (uInt)layout.imageData[nextRange].size;
        nextRange++;
        // Back to the loop's test, so an empty range is skipped by fetching the next one.
        continue;
      }
      int status = inflate(&stream, Z_NO_FLUSH);
      if (status == Z_STREAM_END) {
        ended = true;
      } else if (status != Z_OK) {
        result = Refuse(PngReadResult::kCorrupt, failure,
                        std::string("bad image data (") + (stream.msg ? stream.msg : "zlib") + ")");
        break;
      }
    }
    // The break above left only the inner loop. Leaving this one too, instead of returning, makes
    // sure inflateEnd releases zlib's state.
    if (result != PngReadResult::kOk) break;
    // Byte 0 is the row's filter type and the pixels start at byte 1. The row is restored in place
    // because the next row's filter refers to the restored bytes, not to the 16-bit samples.
    if (!Unfilter(current[0], current + 1, previous + 1, rowBytes, pixelBytes)) {
      result = Refuse(PngReadResult::kCorrupt, failure,
                      "filter type " + std::to_string(current[0]) + " on row " + std::to_string(y));
      break;
    }
    if (layout.bitDepth == 16)
      ToRgba<16>(current + 1, layout.width, channels, line.data());
    else
      ToRgba<8>(current + 1, layout.width, channels, line.data());
    // The memory reserved above holds every line, so appending does not move the samples.
    image.rgba.insert(image.rgba.end(), line.begin(), line.end());
    // The row just restored becomes the one above, and the older buffer is overwritten by the next
    // row.
    std::swap(current, previous);
  }
  inflateEnd(&stream);
  return result;
}

// stb_image takes any palette index, past the palette too. The same file read as grey gives
// the indices themselves: IHDR says grey of the same depth, PLTE and tRNS are left out (stb_image
// reads no checksum, so IHDR's need not be mended). Grey of fewer than 8 bits is scaled to 0..255.
PngReadResult CheckPaletteIndices(const unsigned char* bytes, size_t size, const PngLayout& layout,
                                  PngReadFailure& failure) {
  std::vector<unsigned char> grey;
  try {
    grey.assign(bytes, bytes + sizeof(kPngSignature));
    // The walk has already checked each chunk up to IEND, so a chunk's end lies within the bytes.
    for (size_t at = sizeof(kPngSignature); at + 12 <= size;) {
      const uint32_t length = BigEndian32(bytes + at);
      const unsigned char* type = bytes + at + 4;
      const size_t end = at + 12 + (size_t)length;
      if (!IsType(type, "PLTE") && !IsType(type, "tRNS")) {
        size_t start = grey.size();
        grey.insert(grey.end(), bytes + at, bytes + end);
        // The chunk's length and type take 8 bytes, and the colour type is byte 9 of the data
        // after them. Depth and interlace stay as they were, so the image data is still read the
        // same way.
        if (IsType(type, "IHDR")) grey[start + 8 + 9] = kGrey;
      }
      if (IsType(type, "IEND")) break;
      at = end;
    }
  } catch (const std::bad_alloc&) {
    return PngReadResult::kTooLarge;
  }
  int width = 0, height = 0, channels = 0;
  // One channel is asked for, so there is one byte a pixel. The cast fits because the copy is no
  // longer than the file, whose size the caller has checked against INT_MAX.
  stbi_uc* indices =
      stbi_load_from_memory(grey.data(), (int)grey.size(), &width, &height, &channels, 1);
  if (!indices) {
    const char* reason = stbi_failure_reason();
    if (reason && strcmp(reason, "outofmem") == 0) return PngReadResult::kTooLarge;
    return Refuse(PngReadResult::kCorrupt, failure, reason ? reason : "undecodable");
  }
  // The factor stb_image applied to the grey values: 255, 85, 17 or 1 for 1, 2, 4 or 8 bits. At 4
  // bits index 9 comes back as 153, and 153 / 17 is 9 again.
  const int scale = 255 / ((1 << layout.bitDepth) - 1);
  int highest = 0;
  for (size_t i = 0, count = (size_t)width * height; i < count; i++)
    if (indices[i] > highest) highest = indices[i];
  stbi_image_free(indices);
  // Indices count from 0, so a highest index of 9 needs at least 10 entries.
  if (highest / scale >= layout.paletteEntries)
    return Refuse(PngReadResult::kCorrupt, failure,
                  "palette index " + std::to_string(highest / scale) + " past the " +
                      std::to_string(layout.paletteEntries) + "-entry palette");
  return PngReadResult::kOk;
}

// Palettes, fewer than 8 bits, interlacing and tRNS: stb_image, on a file the walk has checked.
PngReadResult DecodeWithStb(const unsigned char* bytes, size_t size, const PngLayout& layout,
                            Image16& image, PngReadFailure& failure) {
  // stb_image takes the length as an int.
  if (size > (size_t)INT_MAX) return PngReadResult::kTooLarge;
  // stb_image copies an empty first IDAT into a buffer it has not made yet.
  if (layout.imageData[0].size == 0)
    return Refuse(PngReadResult::kCorrupt, failure, "an empty first IDAT chunk");
  if (layout.colorType == kPalette) {
    PngReadResult indices = CheckPaletteIndices(bytes, size, layout, failure);
    if (indices != PngReadResult::kOk) return indices;
  }
  int width = 0, height = 0, channels = 0;
  // Asks for four channels whatever the file has, so the palette and tRNS are already applied and
  // 8-bit samples widened. The channel count it reports is the file's own and is not used.
  stbi_us* pixels = stbi_load_16_from_memory(bytes, (int)size, &width, &height, &channels, 4);
  if (!pixels) {
    const char* reason = stbi_failure_reason();
    if (reason && strcmp(reason, "outofmem") == 0) return PngReadResult::kTooLarge;
    return Refuse(PngReadResult::kCorrupt, failure, reason ? reason : "undecodable");
  }
  PngReadResult result = PngReadResult::kOk;
  // The copy below uses the decoder's sides and the caller stores the header's, so the two must
  // agree.
  if ((uint32_t)width != layout.width || (uint32_t)height != layout.height) {
    result = Refuse(PngReadResult::kCorrupt, failure, "a size other than the header's");
  } else {
    // Caught here rather than passed on, so that the pixels are still freed below.
    try {
      image.rgba.assign(pixels, pixels + (size_t)width * height * 4);
    } catch (const std::bad_alloc&) {
      result = PngReadResult::kTooLarge;
    }
  }
  stbi_image_free(pixels);
  return result;
}
}  // namespace

// Both outputs are reset first, so nothing of an earlier call remains. After a failure the image
// is empty, while the failure keeps the sides if the header gave valid ones.
PngReadResult DecodePng16(const unsigned char* bytes, size_t size, Image16& image,
                          PngReadFailure& failure) {
  image = Image16();
  failure = PngReadFailure();
  PngLayout layout;
  PngReadResult result = WalkChunks(bytes, size, layout, failure);
  if (result != PngReadResult::kOk) return result;
  // A tRNS chunk rules out the quick path because alpha then depends on a colour or palette entry,
  // not on a stored sample.
  bool plain = layout.interlace == 0 && layout.bitDepth >= 8 && layout.colorType != kPalette &&
               !layout.transparency;
  result = plain ? InflateRows(layout, image, failure)
                 : DecodeWithStb(bytes, size, layout, image, failure);
  if (result != PngReadResult::kOk) {
    // Rows decoded before the fault are thrown away, so a caller cannot take them for an image.
    image = Image16();
    return result;
  }
  image.width = (int)layout.width;
  image.height = (int)layout.height;
  // Smaller depths count as 8: a 4-bit palette image reports 8.
  image.bitDepth = layout.bitDepth == 16 ? 16 : 8;
  return PngReadResult::kOk;
}

// Needs the result and the failure of the same call. The detail is used only for bad headers and
// corrupt data, and the sides only for the two size results.
std::string DescribePngReadFailure(PngReadResult result, const PngReadFailure& failure) {
  switch (result) {
    case PngReadResult::kOk: return "";
    case PngReadResult::kNotPng: return "not a PNG file";
    case PngReadResult::kTruncated: return "the file ends inside a chunk or before IEND";
    case PngReadResult::kBadHeader: return "a bad header: " + failure.detail;
    case PngReadResult::kTooWide:
      return std::to_string(failure.width) + " x " + std::to_string(failure.height) +
             " pixels, more than " + std::to_string(kMaxImageSide) + " a side";
    case PngReadResult::kTooLarge:
      return "too large for memory (" + std::to_string(failure.width) + " x " +
             std::to_string(failure.height) + " pixels)";
    case PngReadResult::kCorrupt: return failure.detail;
  }
  // Reached only by a value outside the enumeration, since each named result returns above.
  return "";
}
