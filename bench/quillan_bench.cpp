// The quillan filter on a 3840 x 2160 frame, through the real quillan.flt and the host's
// in-memory bitmaps, as Video Post runs it: one Render per frame on the host's thread, with the
// progress and abort messages answered by the host's window (which only counts them here). The
// yardstick is a plain memcpy of the same frame, timed in the same rounds. Goals: the fill at
// most 3 times the memcpy, the fill through a mask at most 5 times.
//
// The mask of the goal is a matte as a render gives it: an object (an ellipse over the middle of
// the frame) fully covered, the rest uncovered, with an antialiased edge a few pixels wide. A
// second mask runs from 0 to full across every line, so that every pixel is blended through the
// host's Lerp, four calls a pixel: the slowest mask there is, measured for comparison.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "bench_timing.h"
#include "formats/memory_bitmap.h"
#include "host.h"
#include "videopost/video_post.h"

namespace {
const int kWidth = 3840;
const int kHeight = 2160;
const int kRounds = 21;
const double kEdgePixels = 3.0;  // width of the matte's antialiased edge

// The matte's value at a pixel: full inside the ellipse, 0 outside, a ramp across its edge.
WORD MatteValue(int x, int y) {
  const double radiusX = kWidth * 0.35, radiusY = kHeight * 0.35;
  double dx = (x - kWidth / 2) / radiusX, dy = (y - kHeight / 2) / radiusY;
  double insidePixels = (1.0 - std::sqrt(dx * dx + dy * dy)) * std::min(radiusX, radiusY);
  double coverage = std::min(1.0, std::max(0.0, insidePixels / kEdgePixels + 0.5));
  return (WORD)(coverage * 65535.0);
}

void Fail(const char* what) {
  fprintf(stderr, "bench_quillan: %s\n", what);
  exit(1);
}
}  // namespace

int main() {
  Host host;
  host.LoadPlugins();
  VideoPost run(host.recorder, host.ip, host.plugins);
  if (!run.CreateFilter("quillan")) Fail("quillan.flt could not be loaded");
  run.window.SetRecording(false);  // the host only counts the messages here

  MemoryBitmap source, matte, ramp, copy;
  if (!source.Allocate(kWidth, kHeight) || !matte.Allocate(kWidth, kHeight) ||
      !ramp.Allocate(kWidth, kHeight) || !copy.Allocate(kWidth, kHeight))
    Fail("no memory for the frames");
  // A rendered picture under the fill, and the two masks.
  for (int y = 0; y < kHeight; y++)
    for (int x = 0; x < kWidth; x++) {
      *source.Pixel(x, y) = BMM_Color_64{(WORD)(x * 17), (WORD)(y * 29), (WORD)(x ^ y), 65535};
      WORD m = MatteValue(x, y);
      *matte.Pixel(x, y) = BMM_Color_64{m, m, m, 65535};
      m = (WORD)((long long)x * 65535 / (kWidth - 1));
      *ramp.Pixel(x, y) = BMM_Color_64{m, m, m, 65535};
    }
  const size_t frameBytes = (size_t)kWidth * kHeight * sizeof(BMM_Color_64);

  const int frameCount = 100;
  int frame = 0;
  run.SetFrames(frameCount);
  run.SetSource(&source);
  auto copyFrame = [&] { memcpy(copy.Line(0), source.Line(0), frameBytes); };
  auto fill = [&] {
    run.SetMask(nullptr);
    if (!run.RenderFrame(frame++ % frameCount)) Fail("Render returned FALSE");
  };
  auto matteFill = [&] {
    run.SetMask(&matte);
    if (!run.RenderFrame(frame++ % frameCount)) Fail("Render returned FALSE");
  };
  auto rampFill = [&] {
    run.SetMask(&ramp);
    if (!run.RenderFrame(frame++ % frameCount)) Fail("Render returned FALSE");
  };
  // They take turns in every round, so that a change in the machine's load between them moves
  // them all; the first round warms up.
  std::vector<double> copyTimes, fillTimes, maskedTimes, rampTimes;
  for (int round = 0; round <= kRounds; round++) {
    double copyTime = TimeOf(copyFrame);
    double fillTime = TimeOf(fill);
    double maskedTime = TimeOf(matteFill);
    double rampTime = TimeOf(rampFill);
    if (round == 0) continue;
    copyTimes.push_back(copyTime);
    fillTimes.push_back(fillTime);
    maskedTimes.push_back(maskedTime);
    rampTimes.push_back(rampTime);
  }
  if (run.window.ProgressCount() != frame * kHeight) Fail("a line went without its message");
  const double copySeconds = Median(copyTimes);
  const double fillSeconds = Median(fillTimes);
  const double maskedSeconds = Median(maskedTimes);
  const double rampSeconds = Median(rampTimes);

  printf("quillan_memcpy_frame: %.2f ms\n", copySeconds * 1000);
  printf("quillan_fill_fps: %.1f frames/s\n", 1 / fillSeconds);
  printf("quillan_fill_ratio_to_memcpy: %.2f x\n", fillSeconds / copySeconds);
  printf("quillan_masked_fill_fps: %.1f frames/s\n", 1 / maskedSeconds);
  printf("quillan_masked_fill_ratio_to_memcpy: %.2f x\n", maskedSeconds / copySeconds);
  printf("quillan_every_pixel_blended_fps: %.1f frames/s\n", 1 / rampSeconds);
  printf("quillan_every_pixel_blended_ratio_to_memcpy: %.2f x\n", rampSeconds / copySeconds);
  return 0;
}
