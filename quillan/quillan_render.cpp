// The frame fill: Render overwrites red, green and blue of the source, line by line and in
// place, with the colour of the current frame, blending through the mask where one is set.
#include <memory>
#include <new>

#include "quillan_blend.h"
#include "quillan_filter.h"
#include "quillan_frame_color.h"

namespace {
static_assert(sizeof(QuillanPixel) == sizeof(BMM_Color_64), "one pixel layout");

// The fill's colour runs over the whole Video Post queue (QueueRange), not over the filter
// entry's own range: the frame formula counts from frame 0, which is where the queue starts, so
// the colour follows the frame number the artist sees in the queue.
QuillanFilter::FrameColor ColorOfFrame(const BMM_Color_64& start, const BMM_Color_64& end,
                                       const FrameRange& frames) {
  int count = frames.Count();
  int current = frames.Current();
  // The steps are formed once per call, before the first line.
  int redStep = QuillanFrameStep(start.r, end.r, count);
  int greenStep = QuillanFrameStep(start.g, end.g, count);
  int blueStep = QuillanFrameStep(start.b, end.b, count);
  return QuillanFilter::FrameColor{QuillanFrameValue(start.r, end.r, redStep, current),
                                   QuillanFrameValue(start.g, end.g, greenStep, current),
                                   QuillanFrameValue(start.b, end.b, blueStep, current)};
}

// Reports the line about to be filled and asks whether to go on; false when the host asks the
// fill to stop.
bool MayFillLine(HWND hWnd, int y, int height, BOOL& abort) {
  SendMessage(hWnd, FLT_PROGRESS, (WPARAM)y, (LPARAM)(height - 1));
  SendMessage(hWnd, FLT_CHECKABORT, 0, (LPARAM)&abort);
  return !abort;
}

void FillLine(BMM_Color_64* line, int width, const QuillanFilter::FrameColor& color) {
  const int filled = QuillanFillPixelsWide(reinterpret_cast<QuillanPixel*>(line), width, color.red,
                                           color.green, color.blue);
  for (int x = filled; x < width; x++) {
    line[x].r = color.red;
    line[x].g = color.green;
    line[x].b = color.blue;
  }
}
}  // namespace

// Blends mix as the filter's own Lerp does, which is the host's: the class is final and keeps the
// host's integer Lerp, whose exact arithmetic QuillanBlendPixelsWide does eight channels at a
// time. The pixels it leaves (the line's last few, or all without SSE2) go through Lerp itself.
void QuillanFilter::BlendLine(BMM_Color_64* line, const WORD* mask, int width,
                              const FrameColor& color) {
  // The colour in locals: the compiler cannot know that the pixels written never overlap it.
  const WORD red = color.red, green = color.green, blue = color.blue;
  const int blended =
      QuillanBlendPixelsWide(reinterpret_cast<QuillanPixel*>(line), mask, width, red, green, blue);
  for (int x = blended; x < width; x++) {
    const int m = mask[x];
    if (m >= kQuillanMaskKeepsImage) continue;
    BMM_Color_64& pixel = line[x];
    if (m == 0) {
      pixel.r = red;
      pixel.g = green;
      pixel.b = blue;
      continue;
    }
    pixel.r = (WORD)Lerp(red, pixel.r, m);
    pixel.g = (WORD)Lerp(green, pixel.g, m);
    pixel.b = (WORD)Lerp(blue, pixel.b, m);
    // Lerp(a, a, m) is a; alpha goes through the host's blend all the same, as every blended
    // channel does (pinned by QuillanRenderTest.EveryBlendIsExactlyTheIntegerLerp).
    pixel.a = (WORD)Lerp(pixel.a, pixel.a, m);
  }
}

BOOL QuillanFilter::Render(HWND hWnd) {
  Bitmap* source = sourceBitmap;
  // Without the filter information there is no frame to colour.
  if (!source || !filterInfo) return FALSE;
  const int width = source->Width();
  const int height = source->Height();

  std::unique_ptr<BMM_Color_64[]> line(new (std::nothrow) BMM_Color_64[width]());
  if (!line) return FALSE;
  // Without memory for the mask line the frame is filled as if no mask were set. Entries from
  // maskWidth on stay 0 for the whole call: a narrower mask gives the pure colour to their right.
  std::unique_ptr<WORD[]> mask;
  int maskWidth = 0;
  if (maskBitmap) {
    mask.reset(new (std::nothrow) WORD[width]());
    maskWidth = width < maskBitmap->Width() ? width : maskBitmap->Width();
  }
  const FrameColor color = ColorOfFrame(startColor, endColor, filterInfo->QueueRange);

  // Lines written before a stop stay written: nothing is rolled back.
  BOOL abort = FALSE;
  for (int y = 0; y < height; y++) {
    if (!MayFillLine(hWnd, y, height, abort)) return FALSE;
    if (source->GetPixels(0, y, width, line.get()) != 1) return FALSE;
    if (mask) {
      if (maskBitmap->Get16Gray(0, y, maskWidth, mask.get()) != 1) return FALSE;
      BlendLine(line.get(), mask.get(), width, color);
    } else {
      FillLine(line.get(), width, color);
    }
    if (source->PutPixels(0, y, width, line.get()) != 1) return FALSE;
  }
  return TRUE;
}
