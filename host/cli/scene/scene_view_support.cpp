/*
 * Turns command-line text into view settings and screen points, opens a scene for viewing, and
 * turns the results back into text or a PNG. The parsers write their outputs only once the whole
 * text has been accepted, so a refused value leaves the caller's old one in place. A command first
 * gathers its options through TakeViewOption, then calls OpenSceneToLook, and only then
 * MakeSceneViewport, which works on the scene that was loaded. Failures of the last two are
 * already reported through SceneFailure when they return.
 */
#include "cli/scene/scene_view_support.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "cli/cli_support.h"
#include "cli/command_rules.h"
#include "cli/scene/scene_support.h"
#include "formats/image_file.h"
#include "viewport/viewport_navigation.h"

namespace {
// Numbers from 1e-4 to below 1e9 are written without an exponent.
const int kPlainExponentMin = -4;
const int kPlainExponentMax = 8;

// "640x480" as width and height, each side 1..PixelCanvas::kMaxSide.
bool ParseSize(const std::string& text, int& width, int& height) {
  // For "640x480" the cross is at 3, which gives "640" and "480". Both sides must parse before
  // either output changes.
  size_t cross = text.find('x');
  if (cross == std::string::npos) return false;
  long long w = 0, h = 0;
  if (!ParseInt(text.substr(0, cross), 1, PixelCanvas::kMaxSide, w) ||
      !ParseInt(text.substr(cross + 1), 1, PixelCanvas::kMaxSide, h))
    return false;
  width = (int)w;
  height = (int)h;
  return true;
}
}  // namespace

// The return value says only whether the argument was a view option, not whether it was a good
// one: a caller has to look at `problem` after every true.
bool TakeViewOption(const Arguments& arguments, size_t& i, bool allowAll, SceneViewOptions& view,
                    std::string& problem) {
  const std::string& option = arguments[i];
  if (option != "--view" && option != "--size" && option != "--zoom") return false;
  problem.clear();
  // An option at the very end is still claimed, with i left on it, so that the caller reports the
  // missing value and not an unknown argument.
  if (i + 1 >= arguments.size()) {
    problem = option + " needs a value";
    return true;
  }
  const std::string& value = arguments[++i];
  if (option == "--view") {
    // Assigned on every --view, so a later "--view top" undoes an earlier "--view all". With
    // "all", `kind` keeps the value it had.
    view.allViews = allowAll && value == "all";
    if (!view.allViews && !ParseViewKeyword(value, view.kind))
      problem = allowAll ? "--view takes top, front, left, persp or all"
                         : "--view takes top, front, left or persp";
  } else if (option == "--size") {
    if (!ParseSize(value, view.width, view.height))
      problem = "--size takes WxH, each side from 1 to " + std::to_string(PixelCanvas::kMaxSide);
  } else if (!ParseZoom(value, view.zoom)) {
    problem = kZoomLimits;
  } else {
    view.zoomGiven = true;
  }
  return true;
}

// The extern declaration in the header gives this constant external linkage; without it a const at
// namespace scope would be private to this file.
const char kZoomLimits[] = "--zoom takes a number from 0.0001 to 100000 (world units per pixel)";

bool ParseZoom(const std::string& text, float& zoom) {
  float parsed = 0.0f;
  if (!ParseFloat(text, parsed) || parsed < kSmallestZoom || parsed > kLargestZoom) return false;
  zoom = parsed;
  return true;
}

bool ParseScreenCoordinate(const std::string& text, int& value) {
  long long parsed = 0;
  if (!ParseInt(text, -kMaxScreenCoordinate, kMaxScreenCoordinate, parsed)) return false;
  value = (int)parsed;
  return true;
}

// "12,-5" splits at index 2 and becomes the point (12, -5). Without a comma, or with either half
// refused, `point` is unchanged.
bool ParseScreenPoint(const std::string& text, IPoint2& point) {
  size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  int x = 0, y = 0;
  if (!ParseScreenCoordinate(text.substr(0, comma), x) ||
      !ParseScreenCoordinate(text.substr(comma + 1), y))
    return false;
  point = IPoint2(x, y);
  return true;
}

int OpenSceneToLook(const std::string& command, Host& host, const std::string& path) {
  // The path is checked before the plug-ins are loaded, so a refused path costs no loading. The
  // plug-ins in turn must come before the scene, whose nodes are matched to their classes.
  std::string problem = CheckCommandPaths({{path}, {}, ""});
  if (!problem.empty()) return SceneFailure(command, kExitUsage, problem);
  host.LoadPlugins();
  return OpenSceneFile(command, host, path, false);
}

// The view direction comes from `kind`, not from view.kind, so one set of options can serve
// several viewports.
std::unique_ptr<HostViewport> MakeSceneViewport(const std::string& command, Host& host,
                                                ViewKind kind, const SceneViewOptions& view) {
  auto viewport =
      std::make_unique<HostViewport>(host.scene, kind, view.width, view.height, view.zoom);
  // A viewport that cannot have its picture's size falls back to a single pixel.
  const ViewProjection& made = viewport->Projection();
  if (made.Width() == view.width && made.Height() == view.height) return viewport;
  SceneFailure(command, kExitUsage,
               "a view of " + std::to_string(view.width) + " x " + std::to_string(view.height) +
                   " pixels is too large for memory");
  return nullptr;
}

std::string ShortFloatText(float value) {
  // Must come first: the text of an infinity or a NaN has no exponent part, and the search for 'e'
  // below would return null.
  if (!std::isfinite(value)) return value != value ? "nan" : value > 0 ? "inf" : "-inf";
  // The fewest significant digits that read back as the value; numbers of a plain size are then
  // written out in full up to the units (100, not the 1e+02 that %g would choose).
  char text[64];
  // For 10.1 one and two digits both read back as 10, and three give "1.01e+01", which matches, so
  // digits is 3 and the exponent 1.
  int digits = 1;
  for (; digits < 9; digits++) {
    snprintf(text, sizeof(text), "%.*e", digits - 1, (double)value);
    if (strtof(text, nullptr) == value) break;
  }
  int exponent = atoi(strchr(text, 'e') + 1);
  if (exponent < kPlainExponentMin || exponent > kPlainExponentMax) return text;
  // %g switches to an exponent when the decimal exponent reaches the precision, so the precision
  // must be at least exponent + 1. For 100, digits is 1 and the exponent 2, so precision 3 prints
  // "100"; for 10.1 the three digits win over 2.
  int precision = exponent + 1 > digits ? exponent + 1 : digits;
  snprintf(text, sizeof(text), "%.*g", precision, (double)value);
  return text;
}

bool WriteCanvasPng(const PixelCanvas& canvas, const std::string& path, std::string& problem) {
  int w = canvas.Width(), h = canvas.Height();
  if (w < 1 || h < 1) {
    problem = "cannot write " + path + ": the picture is empty";
    return false;
  }
  const std::string tooLarge = path + ": too large for memory (" + std::to_string(w) + " x " +
                               std::to_string(h) + " pixels)";
  std::vector<unsigned char> rgb;
  try {
    // The cast makes the whole product a size_t, where int could overflow on large pictures. A 640
    // x 480 picture takes 921600 bytes.
    rgb.resize((size_t)w * h * 3);
  } catch (const std::bad_alloc&) {
    problem = tooLarge;
    return false;
  }
  const uint32_t* pixel = canvas.Pixels();
  for (size_t i = 0; i < (size_t)w * h; i++) {
    rgb[i * 3 + 0] = (unsigned char)RedOf(pixel[i]);
    rgb[i * 3 + 1] = (unsigned char)GreenOf(pixel[i]);
    rgb[i * 3 + 2] = (unsigned char)BlueOf(pixel[i]);
  }
  return WritePng8(path, w, h, 3, rgb.data(), problem);
}
