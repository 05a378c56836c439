// plughost quillan IN.png OUT --frames C [--frame N] [--start R,G,B] [--end R,G,B]
//                  [--mask MASK.png] [--block HEX] [--quiet]
//
// Runs the quillan filter as a Video Post queue of C frames starting at 0 would: the filter is
// created through its descriptor, its configuration block restored, and each frame of IN.png
// rendered through it (with MASK.png as the mask) and written to OUT. Without --frame every
// frame is rendered and OUT holds a %d (or %0Nd) for the frame number; with --frame N a %d in
// OUT, if there is one, takes N. A frame the filter cannot finish is not written. Colours are
// 16-bit values; --block gives the whole 20-byte configuration block in hex instead. OUT ending in
// .pam is written as a 16-bit RGBA PAM file with the exact values, anything else as an 8-bit
// PNG of the high bytes. The answer names the frames written.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_support.h"
#include "cli/command_rules.h"
#include "cli/commands.h"
#include "cli/input_command.h"
#include "formats/image_file.h"
#include "formats/memory_bitmap.h"
#include "host.h"
#include "quillan/quillan_block.h"
#include "videopost/frame_path.h"
#include "videopost/video_post.h"

namespace {
const char* const kQuillan = "quillan";
const long long kFrameLimit = 1000000000;  // keeps count - 1 and the frame numbers in an int

struct Rgb {
  bool given = false;
  long long channel[3] = {0, 0, 0};
};

struct QuillanOptions {
  std::string inputPath;
  std::string outputPattern;
  std::string maskPath;
  bool framesGiven = false;
  long long frameCount = 0;
  bool oneFrame = false;
  long long frame = 0;
  Rgb start;
  Rgb end;
  bool blockGiven = false;
  std::vector<unsigned char> block;
  bool quiet = false;
};

bool ParseRgb(const std::string& text, Rgb& rgb) {
  size_t first = text.find(',');
  size_t second = first == std::string::npos ? first : text.find(',', first + 1);
  if (second == std::string::npos || text.find(',', second + 1) != std::string::npos) return false;
  const std::string parts[3] = {text.substr(0, first), text.substr(first + 1, second - first - 1),
                                text.substr(second + 1)};
  for (int i = 0; i < 3; i++)
    if (!ParseInt(parts[i], 0, 65535, rgb.channel[i])) return false;
  rgb.given = true;
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseBlock(const std::string& text, std::vector<unsigned char>& block) {
  if (text.size() != kQuillanBlockSize * 2) return false;
  block.clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    int high = HexDigit(text[i]);
    int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return false;
    block.push_back((unsigned char)(high << 4 | low));
  }
  return true;
}

// Empty when the arguments are sound, else what is wrong with them.
std::string ParseOptions(const Arguments& arguments, QuillanOptions& options) {
  std::vector<std::string> paths;
  for (size_t i = 0; i < arguments.size(); i++) {
    const std::string& argument = arguments[i];
    bool hasValue = i + 1 < arguments.size();
    const std::string value = hasValue ? arguments[i + 1] : "";
    if (argument == "--frames") {
      if (!hasValue || !ParseInt(value, 1, kFrameLimit, options.frameCount))
        return "--frames takes a whole number of frames from 1 to " + std::to_string(kFrameLimit);
      options.framesGiven = true;
      i++;
    } else if (argument == "--frame") {
      if (!hasValue || !ParseInt(value, -kFrameLimit, kFrameLimit, options.frame))
        return "--frame takes a whole frame number from -" + std::to_string(kFrameLimit) + " to " +
               std::to_string(kFrameLimit);
      options.oneFrame = true;
      i++;
    } else if (argument == "--start" || argument == "--end") {
      Rgb& rgb = argument == "--start" ? options.start : options.end;
      if (!hasValue || !ParseRgb(value, rgb))
        return argument + " takes R,G,B with each value from 0 to 65535";
      i++;
    } else if (argument == "--mask") {
      if (!hasValue) return "--mask needs a PNG file";
      options.maskPath = value;
      i++;
    } else if (argument == "--block") {
      if (!hasValue || !ParseBlock(value, options.block))
        return "--block takes the 20-byte configuration block as 40 hex digits";
      options.blockGiven = true;
      i++;
    } else if (IsQuietOption(argument)) {
      options.quiet = true;
    } else if (argument.size() > 1 && argument[0] == '-') {
      return "unknown option " + argument;
    } else {
      paths.push_back(argument);
    }
  }
  if (paths.size() != 2) return "needs IN.png and OUT";
  options.inputPath = paths[0];
  options.outputPattern = paths[1];
  if (!options.framesGiven) return "needs --frames C";
  if (options.blockGiven && (options.start.given || options.end.given))
    return "--block replaces --start and --end; give one or the other";
  std::string path;
  bool hasNumber = false;
  if (!FramePath(options.outputPattern, 0, path, hasNumber))
    return "OUT may hold one %d or %0Nd for the frame number and no other %";
  if (!options.oneFrame && !hasNumber)
    return "OUT needs a %d for the frame number unless --frame is given";
  std::vector<std::string> inputs = {options.inputPath};
  if (!options.maskPath.empty()) inputs.push_back(options.maskPath);
  return CheckCommandPaths({inputs, {path}, ""});
}

void PutChannels(std::vector<unsigned char>& block, size_t offset, const Rgb& rgb) {
  for (int i = 0; i < 3; i++) {
    block[offset + kQuillanChannelSize * i] = (unsigned char)(rgb.channel[i] & 0xFF);
    block[offset + kQuillanChannelSize * i + 1] = (unsigned char)(rgb.channel[i] >> 8);
  }
}

// Why the filter stopped, as far as the host can tell from what it handed the filter: a mask
// with fewer lines than the frame has no mask line for the frame's last lines.
std::string WhyTheFilterStopped(long long frame, const QuillanOptions& options,
                                MemoryBitmap& source, MemoryBitmap& mask) {
  std::string stopped = "the filter stopped on frame " + std::to_string(frame);
  if (options.maskPath.empty() || mask.Height() >= source.Height())
    return stopped + " (cancelled, or out of memory)";
  return stopped + ": the mask " + options.maskPath + " (" + std::to_string(mask.Width()) + " x " +
         std::to_string(mask.Height()) + " pixels) has fewer lines than the frame (" +
         std::to_string(source.Width()) + " x " + std::to_string(source.Height()) + " pixels)";
}

// The message for an image that was read but has no room in the host's bitmap.
std::string TooLarge(const std::string& path, const Image16& image) {
  return path + ": too large for memory (" + std::to_string(image.width) + " x " +
         std::to_string(image.height) + " pixels)";
}

// "1 frame written: OUT", "3 frames written: FIRST to LAST"
std::string Answer(const std::vector<std::string>& paths) {
  std::string answer = Counted((long long)paths.size(), "frame", "frames") + " written: ";
  if (paths.empty()) return answer;
  return paths.size() == 1 ? answer + paths[0] : answer + paths.front() + " to " + paths.back();
}
}  // namespace

CommandOutcome RunQuillanInput(const Arguments& arguments, PluginFolder& plugins) {
  QuillanOptions options;
  std::string problem = ParseOptions(arguments, options);
  if (!problem.empty()) return FailedOutcome(kExitUsage, problem);

  Image16 input;
  if (!ReadPng16(options.inputPath, input, problem)) return FailedOutcome(kExitUsage, problem);
  long long first = options.oneFrame ? options.frame : 0;
  long long last = options.oneFrame ? options.frame : options.frameCount - 1;
  const int inputDepth = input.bitDepth;
  const std::string tooLarge = TooLarge(options.inputPath, input);
  // One frame takes the read image over; more keep it to hand each frame a fresh copy.
  MemoryBitmap source;
  if (first == last ? !source.Take(input) : !source.Assign(input))
    return FailedOutcome(kExitUsage, tooLarge);
  MemoryBitmap mask;
  if (!options.maskPath.empty()) {
    Image16 maskImage;
    if (!ReadPng16(options.maskPath, maskImage, problem)) return FailedOutcome(kExitUsage, problem);
    if (!mask.Take(maskImage))
      return FailedOutcome(kExitUsage, TooLarge(options.maskPath, maskImage));
  }

  Host& host = plugins.HostForRun();
  VideoPost run(host.recorder, host.ip, host.plugins);
  if (!run.CreateFilter("quillan"))
    return FailedOutcome(kExitFailed, PluginNotLoaded(host.plugins, "quillan.flt"));
  std::vector<unsigned char> block = options.block;
  if (!options.blockGiven) {
    block = run.SaveConfigure();  // a new filter's colours, for whatever is not given
    if (block.size() != kQuillanBlockSize)
      return FailedOutcome(kExitFailed, "the filter's configuration block is not " +
                                            std::to_string(kQuillanBlockSize) + " bytes");
    if (options.start.given) PutChannels(block, kQuillanStartColorOffset, options.start);
    if (options.end.given) PutChannels(block, kQuillanEndColorOffset, options.end);
  }
  if (!run.LoadConfigure(block))
    return FailedOutcome(kExitFailed, "the filter refused the configuration block");

  run.SetFrames((int)options.frameCount);
  run.SetMask(options.maskPath.empty() ? nullptr : &mask);
  run.window.SetRecording(false);
  StagedOutputs outputs;
  std::vector<std::string> inputs = {options.inputPath};
  if (!options.maskPath.empty()) inputs.push_back(options.maskPath);
  std::vector<std::string> paths;
  for (long long frame = first; frame <= last; frame++) {
    std::string path;
    bool hasNumber = false;
    FramePath(options.outputPattern, frame, path, hasNumber);
    // Any frame's name may be an input's ("f%d.png" over f3.png), not only the first.
    problem = OutputNamesAnInput(path, inputs);
    if (!problem.empty()) return FailedOutcome(kExitUsage, problem);
    // Video Post hands the filter a freshly rendered image for every frame.
    if (frame != first && !source.Assign(input)) return FailedOutcome(kExitUsage, tooLarge);
    run.SetSource(&source);
    if (!run.RenderFrame((int)frame))
      return FailedOutcome(kExitFailed, WhyTheFilterStopped(frame, options, source, mask));
    std::string temporary = outputs.Add(path, problem);
    if (temporary.empty() || !WriteFrameFile(temporary, path, source, inputDepth, problem))
      return FailedOutcome(kExitUsage, outputs.InTermsOfOutputs(problem));
    paths.push_back(path);
  }
  if (!outputs.Commit(problem)) return FailedOutcome(kExitUsage, problem);
  CommandOutcome done;
  done.message = Answer(paths);
  done.outputs = paths;
  done.quiet = options.quiet;
  return done;
}

std::string CheckQuillanArguments(const Arguments& arguments) {
  QuillanOptions options;
  return ParseOptions(arguments, options);
}

int RunQuillanCommand(const Arguments& arguments) {
  return RunInputCommand(kQuillan, RunQuillanInput, arguments);
}
