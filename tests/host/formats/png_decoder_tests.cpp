// The PNG decoder on files built here byte by byte: every colour type and filter it inflates
// itself, the kinds it hands to stb_image, and hostile files refused before anything is decoded.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "formats/png_decoder.h"
#include "formats/png_encoder.h"

using ::testing::HasSubstr;

namespace {
typedef std::vector<uint8_t> Bytes;

// Most significant byte first, as PNG stores its integers. `shift` is signed so that the loop can
// end, at -8.
void PutBigEndian32(Bytes& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back((uint8_t)(value >> shift));
}

// A chunk with its length and CRC; `length` other than the data's size makes a lying chunk.
void PutChunk(Bytes& out, const char* type, const Bytes& data, int64_t length = -1) {
  // The default of -1 stands for "the data's own size", and the 64-bit type lets the lengths
  // 0x7FFFFFFF and 0x80000000 come through as positive numbers. The checksum covers the type and
  // the real data but not the length, so a lying chunk lies in its length alone.
  PutBigEndian32(out, length < 0 ? (uint32_t)data.size() : (uint32_t)length);
  // Kept as an index, since the inserts below may move the vector's storage.
  size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBigEndian32(out, (uint32_t)crc32(0, &out[typeAt], (uInt)(data.size() + 4)));
}

// The 13 bytes of an IHDR. The two zeros are the compression and filter methods, the only values
// PNG defines; the other fields are left to the caller, so that a test can ask for forbidden ones.
Bytes Header(uint32_t width, uint32_t height, uint8_t depth, uint8_t colorType,
             uint8_t interlace = 0) {
  Bytes header;
  PutBigEndian32(header, width);
  PutBigEndian32(header, height);
  header.insert(header.end(), {depth, colorType, 0, 0, interlace});
  return header;
}

Bytes Compressed(const Bytes& raw) {
  // `compressBound` gives the worst case for this input; `compress2` then sets `size` to what it
  // really wrote, and the resize cuts the unused tail.
  uLongf size = compressBound((uLong)raw.size());
  Bytes out(size);
  compress2(out.data(), &size, raw.data(), (uLong)raw.size(), 9);
  out.resize(size);
  return out;
}

const Bytes kSignature = {137, 80, 78, 71, 13, 10, 26, 10};

// A whole file: signature, IHDR, the chunks between, IDAT of `raw` compressed, IEND.
Bytes Png(const Bytes& header, const Bytes& raw,
          const std::vector<std::pair<const char*, Bytes>>& before = {}) {
  Bytes png = kSignature;
  PutChunk(png, "IHDR", header);
  // PLTE and tRNS have to stand between IHDR and IDAT, which is why they are passed in here and
  // not appended to a finished file.
  for (const auto& chunk : before) PutChunk(png, chunk.first, chunk.second);
  PutChunk(png, "IDAT", Compressed(raw));
  PutChunk(png, "IEND", {});
  return png;
}

// Picks the neighbour nearest to left + up - upLeft, and on a tie prefers left, then up, then
// upLeft, the order PNG demands. With left 10, up 20 and upLeft 10, p is 20 and the distances are
// 10, 0 and 10, so up wins.
int PaethOf(int left, int up, int upLeft) {
  int p = left + up - upLeft, pa = abs(p - left), pb = abs(p - up), pc = abs(p - upLeft);
  return pa <= pb && pa <= pc ? left : (pb <= pc ? up : upLeft);
}

// Rows of `rowBytes` bytes filtered as PNG does, row y with filter y % 5, each behind its byte.
Bytes FilteredRows(const Bytes& pixels, size_t rowBytes, size_t pixelBytes) {
  Bytes raw;
  // `pixels` must hold whole rows: a remainder would be dropped by this division.
  const size_t rows = pixels.size() / rowBytes;
  for (size_t y = 0; y < rows; y++) {
    const int filter = (int)(y % 5);
    raw.push_back((uint8_t)filter);
    for (size_t i = 0; i < rowBytes; i++) {
      auto at = [&](size_t row, size_t column) -> int {
        return column < rowBytes ? pixels[row * rowBytes + column] : 0;
      };
      // Left means the same byte of the previous pixel, `pixelBytes` back, not the previous byte.
      // Neighbours outside the image count as 0.
      int left = i >= pixelBytes ? at(y, i - pixelBytes) : 0;
      int up = y > 0 ? at(y - 1, i) : 0;
      int upLeft = y > 0 && i >= pixelBytes ? at(y - 1, i - pixelBytes) : 0;
      // The neighbours are unfiltered pixels, because the decoder has already restored them when
      // it reaches this byte. The average is taken in int, so left + up can pass 255 without
      // wrapping.
      const int predictions[5] = {0, left, up, (left + up) / 2, PaethOf(left, up, upLeft)};
      // The difference wraps modulo 256, and the decoder's addition wraps back: a pixel of 5
      // predicted as 10 is stored as 251, and 251 + 10 gives 5 again.
      raw.push_back((uint8_t)(pixels[y * rowBytes + i] - predictions[filter]));
    }
  }
  return raw;
}

PngReadResult Decode(const Bytes& png, Image16& image, PngReadFailure& failure) {
  return DecodePng16(png.data(), png.size(), image, failure);
}
}  // namespace

// Builds pixels and the expected 16-bit RGBA side by side for grey, grey with alpha, RGB and RGBA,
// at 8 and 16 bits, then decodes the filtered file and compares every sample.
TEST(PngDecoder, InflatesEveryPlainKindThroughEveryFilter) {
  struct Kind {
    uint8_t colorType;
    int channels;
    uint8_t depth;
  };
  const Kind kinds[] = {{0, 1, 8}, {0, 1, 16}, {4, 2, 8}, {4, 2, 16},
                        {2, 3, 8}, {2, 3, 16}, {6, 4, 8}, {6, 4, 16}};
  const int width = 7, height = 10;  // two rows of each filter
  for (const Kind& kind : kinds) {
    SCOPED_TRACE("colour type " + std::to_string(kind.colorType) + ", depth " +
                 std::to_string(kind.depth));
    const int sampleBytes = kind.depth / 8;
    Bytes pixels;
    std::vector<uint16_t> expected;
    for (int y = 0; y < height; y++)
      for (int x = 0; x < width; x++) {
        uint16_t samples[4];
        for (int c = 0; c < kind.channels; c++) {
          // The large multipliers scatter the values, so that a sample taken from the wrong
          // column, row or channel is likely to show. The sum stays far below the limit of int,
          // even times 13.
          uint16_t value =
              (uint16_t)((x * 7919 + y * 104729 + c * 31337) * (kind.depth == 8 ? 1 : 13));
          if (kind.depth == 8) value &= 0xFF;
          samples[c] = value;
          // 16-bit samples go high byte first; an 8-bit sample has only the low byte pushed below.
          if (sampleBytes == 2) pixels.push_back((uint8_t)(value >> 8));
          pixels.push_back((uint8_t)value);
        }
        // 257 stretches 8 bits to 16 exactly: 0 stays 0 and 255 becomes 65535.
        const uint16_t scale = kind.depth == 8 ? 257 : 1;
        // Kinds of one or two channels are grey, and those of two or four end in alpha. Grey
        // repeats sample 0 in red, green and blue; without alpha the pixel is opaque, 65535.
        const bool grey = kind.channels <= 2, alpha = kind.channels % 2 == 0;
        for (int c = 0; c < 3; c++) expected.push_back((uint16_t)(samples[grey ? 0 : c] * scale));
        expected.push_back(alpha ? (uint16_t)(samples[kind.channels - 1] * scale) : 65535);
      }
    const size_t pixelBytes = (size_t)kind.channels * sampleBytes;
    Bytes png = Png(Header(width, height, kind.depth, kind.colorType),
                    FilteredRows(pixels, width * pixelBytes, pixelBytes));
    Image16 image;
    PngReadFailure failure;
    ASSERT_EQ(Decode(png, image, failure), PngReadResult::kOk) << failure.detail;
    EXPECT_EQ(image.width, width);
    EXPECT_EQ(image.height, height);
    EXPECT_EQ(image.rgba, expected);
  }
}

// Whatever path decodes them, these kinds must come out in the same 16-bit RGBA layout as the
// plain ones.
TEST(PngDecoder, HandsPalettesLowDepthsInterlacingAndTransparencyToStb) {
  struct Row {
    const char* what;
    Bytes png;
    std::vector<uint16_t> expected;
  };
  // The one-byte tRNS covers entry 0 only, so entry 1 stays opaque. 0x18 is 00 01 10 and two
  // padding bits, indexes 0, 1 and 2. Two-bit grey scales by 0x5555, so 1, 2 and 3 become 0x5555,
  // 0xAAAA and 65535. The colour key is three 16-bit samples, 4, 5 and 6: the second pixel equals
  // it and gets alpha 0, but keeps its colour.
  const Row rows[] = {
      {"palette with tRNS",
       Png(Header(2, 1, 8, 3), {0, 1, 0}, {{"PLTE", {10, 20, 30, 40, 50, 60}}, {"tRNS", {128}}}),
       {40 * 257, 50 * 257, 60 * 257, 65535, 10 * 257, 20 * 257, 30 * 257, 128 * 257}},
      {"2-bit palette, every entry used",
       Png(Header(3, 1, 2, 3), {0, 0x18}, {{"PLTE", {10, 20, 30, 40, 50, 60, 70, 80, 90}}}),
       {10 * 257, 20 * 257, 30 * 257, 65535, 40 * 257, 50 * 257, 60 * 257, 65535, 70 * 257,
        80 * 257, 90 * 257, 65535}},
      {"2-bit grey",
       Png(Header(3, 1, 2, 0), {0, 0x6C}),  // 01 10 11
       {0x5555, 0x5555, 0x5555, 65535, 0xAAAA, 0xAAAA, 0xAAAA, 65535, 65535, 65535, 65535, 65535}},
      {"interlaced RGB", Png(Header(1, 1, 8, 2, 1), {0, 1, 2, 3}), {257, 514, 771, 65535}},
      {"RGB with a colour key",
       Png(Header(2, 1, 8, 2), {0, 1, 2, 3, 4, 5, 6}, {{"tRNS", {0, 4, 0, 5, 0, 6}}}),
       {257, 514, 771, 65535, 1028, 1285, 1542, 0}},
  };
  for (const Row& row : rows) {
    Image16 image;
    PngReadFailure failure;
    ASSERT_EQ(Decode(row.png, image, failure), PngReadResult::kOk)
        << row.what << ": " << failure.detail;
    EXPECT_EQ(image.rgba, row.expected) << row.what;
  }
}

TEST(PngDecoder, RefusesHostileFilesBeforeDecoding) {
  const Bytes header = Header(4, 2, 8, 2);
  // Two rows of a filter byte and four 3-byte pixels, 26 bytes in all; the zeros make every filter
  // None.
  const Bytes raw(2 * (1 + 4 * 3), 0);
  // Adds nothing of its own, not even IEND, so that a row can leave chunks out or put them in the
  // wrong order.
  auto withChunks = [&](const std::vector<std::pair<const char*, Bytes>>& chunks) {
    Bytes png = kSignature;
    for (const auto& chunk : chunks) PutChunk(png, chunk.first, chunk.second);
    return png;
  };
  const Bytes goodData = Compressed(raw);
  Bytes lyingLength = kSignature;
  PutChunk(lyingLength, "IHDR", header);
  // 0x7FFFFFFF is the longest chunk PNG allows, so this file counts as truncated; the next length,
  // 0x80000000 below, is one too many and counts as corrupt.
  PutChunk(lyingLength, "IDAT", goodData, 0x7FFFFFFF);  // a 2 GB chunk in a small file
  Bytes beyondPng = kSignature;
  PutChunk(beyondPng, "IHDR", header);
  PutChunk(beyondPng, "IDAT", goodData, 0x80000000);
  Bytes cutHeader = kSignature;
  PutChunk(cutHeader, "IHDR", header);
  // The file so far is 33 bytes; dropping 6 takes the checksum and the last two bytes of the
  // header's data.
  cutHeader.resize(cutHeader.size() - 6);
  // 13 bytes are exactly the first of the two rows.
  Bytes fewRows = Png(header, Bytes(raw.begin(), raw.begin() + 13));
  Bytes badFilter = raw;
  // Byte 13 is the filter byte of the second row, which the message counts as row 1.
  badFilter[13] = 7;
  Bytes emptyFirstPalette = kSignature;
  PutChunk(emptyFirstPalette, "IHDR", Header(2, 1, 8, 3));
  PutChunk(emptyFirstPalette, "PLTE", {1, 2, 3});
  PutChunk(emptyFirstPalette, "IDAT", {});
  PutChunk(emptyFirstPalette, "IDAT", Compressed({0, 0, 0}));
  PutChunk(emptyFirstPalette, "IEND", {});
  // One flipped byte in a checksum: the IHDR's ends at 33, the IDAT's 12 bytes before the end.
  Bytes badHeaderChecksum = Png(header, raw);
  badHeaderChecksum[32] ^= 1;
  Bytes badDataChecksum = Png(header, raw);
  badDataChecksum[badDataChecksum.size() - 13] ^= 0x80;
  Bytes twoHeaders = kSignature;
  PutChunk(twoHeaders, "IHDR", header);
  // Valid in itself, but with another size and colour type than the first.
  PutChunk(twoHeaders, "IHDR", Header(1, 1, 8, 0));
  PutChunk(twoHeaders, "IDAT", goodData);
  PutChunk(twoHeaders, "IEND", {});
  // A palette of three entries, and 2-bit pixels 0 and 3 (0x30): index 3 lies past it.
  const Bytes threeEntries = {0, 0, 0, 9, 9, 9, 255, 255, 255};
  // `detail` is matched as a substring, so a row may give just the part of the message that
  // matters to it.
  struct Row {
    const char* what;
    Bytes png;
    PngReadResult result;
    const char* detail;
  };
  // The "no IEND" file lacks a row as well, yet must be reported as truncated. The 10000 x 10000
  // RGB image needs 300,010,000 bytes of rows, and deflate expands about 1032 times at most, so a
  // few bytes can never fill it.
  const Row rows[] = {
      {"a flipped bit in IHDR's checksum", badHeaderChecksum, PngReadResult::kCorrupt,
       "chunk IHDR at offset 8: checksum differs"},
      {"a flipped bit in IDAT's checksum", badDataChecksum, PngReadResult::kCorrupt,
       "chunk IDAT at offset 33: checksum differs"},
      {"a second IHDR", twoHeaders, PngReadResult::kCorrupt, "a second IHDR chunk at offset 33"},
      {"palette index past the palette",
       Png(Header(2, 1, 2, 3), {0, 0x30}, {{"PLTE", threeEntries}}), PngReadResult::kCorrupt,
       "palette index 3 past the 3-entry palette"},
      {"8-bit palette index past the palette",
       Png(Header(2, 1, 8, 3), {0, 200, 1}, {{"PLTE", threeEntries}}), PngReadResult::kCorrupt,
       "palette index 200 past the 3-entry palette"},
      {"a PLTE of 4 bytes", Png(Header(2, 1, 8, 3), {0, 0, 1}, {{"PLTE", {1, 2, 3, 4}}}),
       PngReadResult::kCorrupt, "a bad PLTE chunk"},
      {"empty", {}, PngReadResult::kNotPng, ""},
      {"seven bytes", Bytes(kSignature.begin(), kSignature.begin() + 7), PngReadResult::kNotPng,
       ""},
      {"another signature", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0}, PngReadResult::kNotPng,
       ""},
      {"signature alone", kSignature, PngReadResult::kTruncated, ""},
      {"cut inside IHDR", cutHeader, PngReadResult::kTruncated, ""},
      {"chunk past the end", lyingLength, PngReadResult::kTruncated, ""},
      {"chunk beyond PNG's limit", beyondPng, PngReadResult::kCorrupt, "longer than PNG allows"},
      {"no IEND", Bytes(fewRows.begin(), fewRows.end() - 12), PngReadResult::kTruncated, ""},
      {"IDAT first", withChunks({{"IDAT", goodData}}), PngReadResult::kBadHeader,
       "no 13-byte IHDR"},
      {"short IHDR", withChunks({{"IHDR", Bytes(header.begin(), header.end() - 1)}}),
       PngReadResult::kBadHeader, "no 13-byte IHDR"},
      {"width 0", Png(Header(0, 2, 8, 2), raw), PngReadResult::kBadHeader, "a side of 0"},
      {"height 2^31", Png(Header(4, 0x80000000u, 8, 2), raw), PngReadResult::kBadHeader, "a side"},
      {"colour type 5", Png(Header(4, 2, 8, 5), raw), PngReadResult::kBadHeader, "colour type 5"},
      {"16-bit palette", Png(Header(4, 2, 16, 3), raw), PngReadResult::kBadHeader, "bit depth 16"},
      {"3-bit grey", Png(Header(4, 2, 3, 0), raw), PngReadResult::kBadHeader, "bit depth 3"},
      {"interlace 2", Png(Header(4, 2, 8, 2, 2), raw), PngReadResult::kBadHeader, "interlace"},
      {"no IDAT", withChunks({{"IHDR", header}, {"IEND", {}}}), PngReadResult::kCorrupt,
       "no image data"},
      {"70000 wide", Png(Header(70000, 1, 8, 0), {0}), PngReadResult::kTooWide, ""},
      {"20000 x 20000", Png(Header(20000, 20000, 8, 0), {0}), PngReadResult::kTooLarge, ""},
      {"10000 x 10000 from a few bytes", Png(Header(10000, 10000, 8, 2), {0, 1, 2}),
       PngReadResult::kCorrupt, "too little image data for its size"},
      {"bad deflate data",
       withChunks({{"IHDR", header}, {"IDAT", {0x78, 0x9C, 0xFF, 0xFF, 0xFF}}, {"IEND", {}}}),
       PngReadResult::kCorrupt, "bad image data"},
      {"rows missing", fewRows, PngReadResult::kCorrupt, "too little image data"},
      {"filter type 7", Png(header, badFilter), PngReadResult::kCorrupt, "filter type 7 on row 1"},
      {"empty first IDAT for stb", emptyFirstPalette, PngReadResult::kCorrupt, "empty first IDAT"},
      {"palette image without PLTE", Png(Header(1, 1, 8, 3), {0, 0}), PngReadResult::kCorrupt,
       "PLTE"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Image16 image;
    PngReadFailure failure;
    EXPECT_EQ(Decode(row.png, image, failure), row.result);
    EXPECT_THAT(failure.detail, HasSubstr(row.detail));
    // A refusal must leave the image as it was constructed, without a size or half-filled pixels.
    EXPECT_TRUE(image.rgba.empty());
    EXPECT_EQ(image.width, 0);
  }
}

// The counterpart of the "empty first IDAT for stb" refusal: IDAT chunks form one zlib stream, to
// which an empty one adds nothing, so an image the decoder inflates itself must still open.
TEST(PngDecoder, AnEmptyFirstIdatOfAPlainImageIsFine) {
  Bytes png = kSignature;
  PutChunk(png, "IHDR", Header(1, 1, 8, 0));
  PutChunk(png, "IDAT", {});
  PutChunk(png, "IDAT", Compressed({0, 200}));
  PutChunk(png, "IEND", {});
  Image16 image;
  PngReadFailure failure;
  ASSERT_EQ(Decode(png, image, failure), PngReadResult::kOk) << failure.detail;
  EXPECT_EQ(image.rgba, std::vector<uint16_t>({200 * 257, 200 * 257, 200 * 257, 65535}));
}

TEST(PngDecoder, SurvivesEveryCutAndEveryFlippedByte) {
  // A small image of each path, cut at every length and with each byte flipped: whatever the
  // decoder answers, it answers without a crash, and an image only when it says kOk.
  std::vector<uint16_t> rgba(9 * 6 * 4);
  // A repeatable scatter of values: bits 12 to 27 of the product, the same whether size_t has 32
  // or 64 bits.
  for (size_t i = 0; i < rgba.size(); i++) rgba[i] = (uint16_t)(i * 2654435761u >> 12);
  Bytes plain;
  ASSERT_TRUE(EncodePng16(9, 6, rgba.data(), plain));
  // The first row uses filter Sub, so its bytes 0, 1, 0 stand for indexes 0, 1, 1; the second is
  // unfiltered. Both entries of the palette are used.
  const Bytes palette =
      Png(Header(3, 2, 8, 3), {1, 0, 1, 0, 0, 1, 0, 0}, {{"PLTE", {1, 2, 3, 4, 5, 6}}});
  for (const Bytes& original : {plain, palette}) {
    // Stops one byte short of the whole file, so each length tried is a real cut.
    for (size_t length = 0; length < original.size(); length++) {
      Image16 image;
      PngReadFailure failure;
      Bytes cut(original.begin(), original.begin() + length);
      if (Decode(cut, image, failure) != PngReadResult::kOk) {
        EXPECT_TRUE(image.rgba.empty());
      }
    }
    for (size_t at = 0; at < original.size(); at++) {
      Bytes flipped = original;
      // Inverts all eight bits, so the byte is sure to change.
      flipped[at] ^= 0xFF;
      Image16 image;
      PngReadFailure failure;
      PngReadResult result = Decode(flipped, image, failure);
      // Ties the pixel count to the size the decoder reports, so a damaged header cannot yield an
      // image whose buffer disagrees with its width and height.
      EXPECT_EQ(image.rgba.size(),
                result == PngReadResult::kOk ? (size_t)image.width * image.height * 4 : 0u);
    }
  }
}

// One filled-in failure serves all the calls, which shows what each result draws on: the size for
// the two limits, the detail for a bad header, and neither for a file that is not a PNG.
TEST(PngDecoder, DescribesEachRefusal) {
  PngReadFailure failure;
  failure.width = 20000;
  failure.height = 30000;
  failure.detail = "colour type 5";
  EXPECT_EQ(DescribePngReadFailure(PngReadResult::kTooLarge, failure),
            "too large for memory (20000 x 30000 pixels)");
  EXPECT_EQ(DescribePngReadFailure(PngReadResult::kTooWide, failure),
            "20000 x 30000 pixels, more than 65535 a side");
  EXPECT_EQ(DescribePngReadFailure(PngReadResult::kBadHeader, failure),
            "a bad header: colour type 5");
  EXPECT_EQ(DescribePngReadFailure(PngReadResult::kNotPng, failure), "not a PNG file");
}
