// plughost quillan as a user runs it: one frame of a generated 3840 x 2160 16-bit PNG filled and
// written as a PNG, with and without a matte as its mask. In this process: the PNG reader's and
// writer's MB/s (of 16-bit RGBA pixels), and quillan's Render through the real filter; then the
// whole command in a new process, Wine's start included.
#include <windows.h>

#include <string>

#include "bench_inputs.h"
#include "bench_timing.h"
#include "command_bench_support.h"
#include "formats/image_file.h"
#include "formats/memory_bitmap.h"
#include "host.h"
#include "videopost/video_post.h"

namespace {
const int kFileRuns = 5;
const int kCommandRuns = 3;
const char kFill[] = "--start 12336,24672,37008";  // the colour bench/peer_commands gives too

void RunCase(const std::string& label, const std::string& frame, const std::string& matte,
             const BenchFolder& folder) {
  Image16 image, mask;
  std::string problem;
  double readSeconds = MedianSeconds(kFileRuns, [&] {
    return TimeOf([&] {
      if (!ReadPng16(frame, image, problem)) FailBenchmark(problem);
    });
  });
  if (!matte.empty() && !ReadPng16(matte, mask, problem)) FailBenchmark(problem);
  const double pixelBytes = (double)image.rgba.size() * 2;

  Host host;
  host.LoadPlugins();
  VideoPost run(host.recorder, host.ip, host.plugins);
  if (!run.CreateFilter("quillan")) FailBenchmark("quillan.flt could not be loaded");
  run.window.SetRecording(false);
  run.SetFrames(1);
  MemoryBitmap source, maskBitmap;
  if (!maskBitmap.Assign(mask) && !matte.empty()) FailBenchmark("no memory for the mask");
  run.SetMask(matte.empty() ? nullptr : &maskBitmap);
  double renderSeconds = MedianSeconds(kFileRuns, [&] {
    if (!source.Assign(image)) FailBenchmark("no memory for the frame");
    run.SetSource(&source);
    double start = Seconds();
    if (!run.RenderFrame(0)) FailBenchmark("Render returned FALSE");
    return Seconds() - start;
  });
  const std::string output = folder.File("out_" + label + ".png");
  double writeSeconds = MedianSeconds(kFileRuns, [&] {
    DeleteFileA(output.c_str());
    double start = Seconds();
    if (!WriteFrameFile(output, source, problem)) FailBenchmark(problem);
    return Seconds() - start;
  });
  const double outputBytes = FileBytes(output);

  std::string arguments =
      "quillan \"" + frame + "\" \"" + output + "\" --frames 1 --frame 0 " + kFill;
  if (!matte.empty()) arguments += " --mask \"" + matte + "\"";
  double commandSeconds = MedianSeconds(kCommandRuns, [&] { return PlughostSeconds(arguments); });

  PrintFigure("png_read_" + label, pixelBytes / readSeconds / 1e6, "MB/s");
  PrintFigure("png_write_" + label, pixelBytes / writeSeconds / 1e6, "MB/s");
  PrintFigure("png_out_" + label, outputBytes / 1e6, "MB");
  PrintFigure("quillan_command_" + label, commandSeconds, "s");
  PrintFigure("quillan_render_" + label, renderSeconds, "s");
  PrintFigure("quillan_command_read_write_" + label, readSeconds + writeSeconds, "s");
  PrintFigure("quillan_render_share_of_command_" + label, renderSeconds / commandSeconds * 100,
              "%");
}
}  // namespace

int main() {
  BenchFolder folder;
  const std::string frame = folder.File("frame16.png"), matte = folder.File("matte.png");
  if (!WriteBenchFrame(frame) || !WriteBenchMatte(matte)) FailBenchmark("cannot write the inputs");
  PrintFigure("png_in_4k16", FileBytes(frame) / 1e6, "MB");
  RunCase("4k16", frame, "", folder);
  RunCase("4k16_matte", frame, matte, folder);
  return 0;
}
