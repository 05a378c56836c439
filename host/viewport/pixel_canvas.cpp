/*
 * Rasterizes lines, texts and markers into a colour buffer with a depth buffer beside it. They all
 * end in Plot, which drops pixels outside the picture and applies the depth test, so the callers
 * clip mainly to save work. Both buffers are stored row by row and always have the same size. Keep
 * saves a square of both so that something drawn over it later can be taken away by RestoreKept.
 */
#include "viewport/pixel_canvas.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <new>

#include "hostsdk/graphics.h"
#include "viewport/host_font.h"

namespace {
const float kFarthest = FLT_MAX;

// Cuts the parameter range [t0, t1] of p + t d to the side where p + t d <= limit (or >= with
// a negative d and limit): one step of Liang and Barsky's clipping.
bool ClipRange(double d, double distanceInside, double& t0, double& t1) {
  // Parallel to the edge: the whole line lies on one side of it, and the range stays as it is.
  if (d == 0.0) return distanceInside >= 0.0;
  double t = distanceInside / d;
  if (d > 0.0) {
    if (t < t0) return false;
    if (t < t1) t1 = t;
  } else {
    if (t > t1) return false;
    if (t > t0) t0 = t;
  }
  return true;
}

CanvasVertex Between(const CanvasVertex& a, const CanvasVertex& b, double t) {
  CanvasVertex v;
  v.x = a.x + (b.x - a.x) * t;
  v.y = a.y + (b.y - a.y) * t;
  v.depth = a.depth + (b.depth - a.depth) * t;
  v.color = a.color + (b.color - a.color) * (float)t;
  return v;
}
}  // namespace

int NearestPixel(double coordinate) {
  const double kLimit = 1 << 28;
  // Written as a negation so that NaN ends here too. The limit of 2^28 leaves room to subtract two
  // results in an int.
  if (!(coordinate > -kLimit)) return -(1 << 28);
  if (!(coordinate < kLimit)) return 1 << 28;
  // Halves go up: 2.5 gives 3 and -2.5 gives -2.
  return FloorToInt(coordinate + 0.5);
}

uint8_t ColorByte(float component) {
  // NaN fails the comparison and becomes 0, like a negative component.
  if (!(component > 0.0f)) return 0;
  if (component >= 1.0f) return 255;
  return (uint8_t)FloorToInt(component * 255.0f + 0.5f);  // trunc, as the value is positive
}

uint32_t PackColor(const Point3& rgb) {
  return ((uint32_t)ColorByte(rgb.x) << 16) | ((uint32_t)ColorByte(rgb.y) << 8) | ColorByte(rgb.z);
}

int MarkerHalfSize(int markerType) {
  switch (markerType) {
    case HOLLOW_BOX_MRKR:
    case PLUS_SIGN_MRKR:
    case ASTERISK_MRKR:
    case X_MRKR:
    case CIRCLE_MRKR: return 3;
    case BIG_BOX_MRKR: return 5;
    default: return 0;
  }
}

// The last character has no gap after it: three characters take 3 * 6 - 1 = 17 pixels.
int TextPixelWidth(int length) { return length > 0 ? length * kHostFontCellWidth - 1 : 0; }

bool PixelCanvas::Resize(int newWidth, int newHeight) {
  if (newWidth < 1 || newWidth > kMaxSide || newHeight < 1 || newHeight > kMaxSide) return false;
  size_t count = (size_t)newWidth * newHeight;
  try {
    // Both buffers are allocated before either is swapped in, so running out of memory leaves the
    // old picture whole.
    std::vector<uint32_t> newPixels(count, 0);
    std::vector<float> newDepths(count, kFarthest);
    pixels.swap(newPixels);
    depths.swap(newDepths);
  } catch (const std::bad_alloc&) {
    return false;
  }
  width = newWidth;
  height = newHeight;
  // Kept pixels hold positions in the old picture; restoring them after a resize could write
  // outside the new buffers.
  kept.clear();
  return true;
}

void PixelCanvas::Clear(uint32_t color) {
  std::fill(pixels.begin(), pixels.end(), color);
  std::fill(depths.begin(), depths.end(), kFarthest);
  kept.clear();
}

uint32_t PixelCanvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  return pixels[(size_t)y * width + x];
}

void PixelCanvas::Plot(int x, int y, double depth, uint32_t color, bool depthTest) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  size_t i = (size_t)y * width + x;
  if (depthTest) {
    // Equal depths pass, so of two primitives at the same depth the later one shows. Without the
    // depth test the stored depth stays unchanged.
    if (depth > depths[i]) return;
    depths[i] = (float)depth;
  }
  pixels[i] = color;
}

void PixelCanvas::Line(const CanvasVertex& a, const CanvasVertex& b, bool depthTest) {
  if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
    return;
  // Clip to the pixels' outer edges, so that only pixels of the picture are stepped through.
  double t0 = 0.0, t1 = 1.0, dx = b.x - a.x, dy = b.y - a.y;
  // Pixel centres have whole coordinates, so the picture reaches half a pixel beyond them. With a
  // width of 100, a line from x = -20.5 to 79.5 is cut at t = 0.2, where x = -0.5 rounds to pixel
  // 0. A cut at the right edge, 99.5, rounds to 100, which Plot drops.
  double left = -0.5, top = -0.5, rightEdge = width - 0.5, bottomEdge = height - 0.5;
  if (!ClipRange(-dx, a.x - left, t0, t1) || !ClipRange(dx, rightEdge - a.x, t0, t1) ||
      !ClipRange(-dy, a.y - top, t0, t1) || !ClipRange(dy, bottomEdge - a.y, t0, t1))
    return;
  CanvasVertex from = t0 > 0.0 ? Between(a, b, t0) : a;
  CanvasVertex to = t1 < 1.0 ? Between(a, b, t1) : b;
  int x0 = NearestPixel(from.x), y0 = NearestPixel(from.y);
  int x1 = NearestPixel(to.x), y1 = NearestPixel(to.y);
  int stepsX = std::abs(x1 - x0), stepsY = std::abs(y1 - y0);
  int steps = stepsX > stepsY ? stepsX : stepsY;
  int signX = x1 > x0 ? 1 : -1, signY = y1 > y0 ? 1 : -1;
  bool solid = from.color == to.color;
  uint32_t solidColor = PackColor(from.color);
  // Bresenham's walk along the longer axis, with the error term of the shorter one. Depth and
  // colour are taken at each step's own fraction of the way: summed steps would drift.
  int error = (stepsX > stepsY ? stepsX : -stepsY) / 2;
  // From (0,0) to (4,2) the error starts at 2, and the walk visits (0,0), (1,0), (2,1), (3,1) and
  // (4,2).
  int x = x0, y = y0;
  for (int i = 0; i <= steps; i++) {
    // A line within a single pixel has no steps; it is plotted once, with the values of its first
    // end.
    double t = steps ? (double)i / steps : 0.0;
    double depth = from.depth + (to.depth - from.depth) * t;
    uint32_t color =
        solid ? solidColor : PackColor(from.color + (to.color - from.color) * (float)t);
    Plot(x, y, depth, color, depthTest);
    // Both tests need the error from before this step: the x step changes it, and the y decision
    // would then go wrong.
    int before = error;
    if (before > -stepsX) {
      error -= stepsY;
      x += signX;
    }
    if (before < stepsY) {
      error += stepsX;
      y += signY;
    }
  }
}

void PixelCanvas::Text(int x, int y, double depth, const char* text, uint32_t color,
                       bool depthTest) {
  if (!text || y >= height || y + kHostFontGlyphRows <= 0) return;
  for (int cellX = x; *text && cellX < width; text++, cellX += kHostFontCellWidth) {
    // Characters left of the picture are skipped but still take up their cell, so the rest of the
    // text keeps its place.
    if (cellX + kHostFontGlyphWidth <= 0) continue;
    const uint8_t* rows = HostFontGlyph(*text);
    for (int row = 0; row < kHostFontGlyphRows; row++)
      for (int column = 0; column < kHostFontGlyphWidth; column++)
        if (rows[row] & (0x10 >> column)) Plot(cellX + column, y + row, depth, color, depthTest);
  }
}

void PixelCanvas::Marker(int x, int y, double depth, int markerType, uint32_t color,
                         bool depthTest) {
  int h = MarkerHalfSize(markerType);
  // Skips markers that lie wholly outside; those partly outside are cut pixel by pixel in Plot.
  if (x + h < 0 || y + h < 0 || x - h >= width || y - h >= height) return;
  for (int dy = -h; dy <= h; dy++) {
    for (int dx = -h; dx <= h; dx++) {
      bool on = false;
      bool edge = std::abs(dx) == h || std::abs(dy) == h;
      switch (markerType) {
        case HOLLOW_BOX_MRKR:
        case BIG_BOX_MRKR: on = edge; break;
        case PLUS_SIGN_MRKR: on = dx == 0 || dy == 0; break;
        case ASTERISK_MRKR: on = dx == 0 || dy == 0 || std::abs(dx) == std::abs(dy); break;
        case X_MRKR: on = std::abs(dx) == std::abs(dy); break;
        case CIRCLE_MRKR: {
          // The pixels whose centres lie within half a pixel of the circle.
          double distance = std::sqrt((double)(dx * dx + dy * dy));
          // For h = 3, offset (2,2) at distance 2.83 is on, while (3,2) at 3.61 and (2,1) at 2.24
          // are off.
          on = std::fabs(distance - h) < 0.5;
          break;
        }
        default: on = dx == 0 && dy == 0; break;
      }
      if (on) Plot(x + dx, y + dy, depth, color, depthTest);
    }
  }
}

void PixelCanvas::Keep(int x, int y, int halfSize) {
  // Only one square is held at a time. The earlier one is put back first, so that what is saved
  // now is the picture without the earlier overlay.
  RestoreKept();
  for (int py = y - halfSize; py <= y + halfSize; py++)
    for (int px = x - halfSize; px <= x + halfSize; px++) {
      if (px < 0 || py < 0 || px >= width || py >= height) continue;
      size_t i = (size_t)py * width + px;
      kept.push_back(KeptPixel{px, py, pixels[i], depths[i]});
    }
}

void PixelCanvas::RestoreKept() {
  for (const KeptPixel& pixel : kept) {
    size_t i = (size_t)pixel.y * width + pixel.x;
    // Depth goes back together with colour; otherwise the removed overlay would still hide
    // whatever is drawn behind it later.
    pixels[i] = pixel.pixel;
    depths[i] = pixel.depth;
  }
  kept.clear();
}
