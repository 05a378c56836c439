// The picture a viewport draws into: 32-bit pixels (0x00RRGGBB, rows top-down, the layout of a
// 32-bit Windows DIB) with a depth for each pixel, and the pixel-level drawing of lines, texts
// and markers. Every call clips to the picture, so no coordinate can write outside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hostsdk/geometry.h"

// A colour component in 0..1 as a byte: trunc(c * 255 + 0.5), limited to 0..255 (NaN gives 0).
uint8_t ColorByte(float component);
// Red, green and blue in 0..1 as 0x00RRGGBB.
uint32_t PackColor(const Point3& rgb);
inline int RedOf(uint32_t pixel) { return (pixel >> 16) & 0xFF; }
inline int GreenOf(uint32_t pixel) { return (pixel >> 8) & 0xFF; }
inline int BlueOf(uint32_t pixel) { return pixel & 0xFF; }

// floor(x), exact for |x| below 2^31 in every rounding mode, without the x87 control-word
// changes that std::floor and float-to-int casts make (they cost more than a short line's pixels).
inline int FloorToInt(double x) {
  long n = __builtin_lrint(x);
  return n > x ? (int)n - 1 : (int)n;
}
// The pixel nearest to a screen coordinate, halves up (floor(x + 0.5)); coordinates beyond
// +-2^28 (and NaN) are limited to that.
int NearestPixel(double coordinate);

// Half the side of a marker's square in pixels (the shapes are in hostsdk/graphics.h).
int MarkerHalfSize(int markerType);
// The width in pixels of a text of `length` characters in the host's small font.
int TextPixelWidth(int length);

// One end of a line: where it is, how deep, and its colour there.
struct CanvasVertex {
  double x, y;   // pixels, not rounded
  double depth;  // world units along the view direction
  Point3 color;
};

class PixelCanvas {
 public:
  static const int kMaxSide = 8192;

  // Makes a picture of width x height pixels, cleared to black and the farthest depth. False,
  // with the picture as it was, when a side is outside 1..kMaxSide or the memory cannot be had.
  bool Resize(int width, int height);
  int Width() const { return width; }
  int Height() const { return height; }
  const uint32_t* Pixels() const { return pixels.data(); }

  // Every pixel to `colour` and every depth to the farthest.
  void Clear(uint32_t color);
  // The pixel at (x, y); 0 outside the picture.
  uint32_t At(int x, int y) const;

  // Every drawing call below: with depthTest a pixel is drawn only where its depth is not
  // farther than the depth there, which it then takes; without, it is drawn and the depth stays.
  void Plot(int x, int y, double depth, uint32_t color, bool depthTest);
  // A line between the pixels nearest to the ends, both ends drawn, colour and depth blended
  // along it; the part outside the picture is clipped away first.
  void Line(const CanvasVertex& a, const CanvasVertex& b, bool depthTest);
  // Text in the host's small font, the top-left pixel of its first glyph at (x, y).
  void Text(int x, int y, double depth, const char* text, uint32_t color, bool depthTest);
  void Marker(int x, int y, double depth, int markerType, uint32_t color, bool depthTest);

  // Keeps the square of pixels within `halfSize` of (x, y) (whatever of it lies in the picture),
  // so that a mark drawn there can be taken away by RestoreKept; a second Keep replaces the first.
  void Keep(int x, int y, int halfSize);
  void RestoreKept();

 private:
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  std::vector<float> depths;
  struct KeptPixel {
    int x, y;
    uint32_t pixel;
    float depth;
  };
  std::vector<KeptPixel> kept;
};
