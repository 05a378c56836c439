// What the scene commands that look at a scene through a viewport share (render, pick, snap,
// bounds): the view options, screen points from the command line, the scene opened for
// looking, and numbers written so that they read back as the same floats.
#pragma once

#include <memory>
#include <string>

#include "cli/commands.h"
#include "host.h"
#include "viewport/pixel_canvas.h"
#include "viewport/viewport.h"

// Screen coordinates and radii taken from the command line lie within this many pixels of 0, so
// that a pick region grown by its tolerance cannot overflow.
const int kMaxScreenCoordinate = 1 << 20;

// --view top|front|left|persp (all: render only), --size WxH (each side 1..PixelCanvas::kMaxSide)
// and --zoom Z (world units per pixel, ParseZoom).
struct SceneViewOptions {
  ViewKind kind = ViewKind::Top;
  bool allViews = false;  // --view all
  int width = 640;
  int height = 480;
  float zoom = 1.0f;
  bool zoomGiven = false;  // --zoom was among the arguments
};

// When arguments[i] is one of the view options, reads it and its value into `view`, moves i onto
// that value and returns true; `problem` then says what is wrong with it, or stays empty. False
// for any other argument. `allowAll`: whether --view all is allowed.
bool TakeViewOption(const Arguments& arguments, size_t& i, bool allowAll, SceneViewOptions& view,
                    std::string& problem);

// Reads a zoom within the zooms a viewport takes (kSmallestZoom to kLargestZoom); kZoomLimits
// says so when it is not one.
bool ParseZoom(const std::string& text, float& zoom);
extern const char kZoomLimits[];

// Reads a screen coordinate (a whole number within kMaxScreenCoordinate of 0).
bool ParseScreenCoordinate(const std::string& text, int& value);
// Reads "X,Y", two screen coordinates.
bool ParseScreenPoint(const std::string& text, IPoint2& point);

// Loads the plug-ins and the scene file for a command that only looks at it (a missing file is
// an unreadable input). 0 when it loaded, else the exit code after the message.
int OpenSceneToLook(const std::string& command, Host& host, const std::string& path);

// A viewport of the options' view, size and zoom on host.scene. Null, after the message, when
// the picture cannot have that size (no memory for it).
std::unique_ptr<HostViewport> MakeSceneViewport(const std::string& command, Host& host,
                                                ViewKind kind, const SceneViewOptions& view);

// The shortest decimal text that reads back as the same float ("10.1", "5", "-0.25").
std::string ShortFloatText(float value);

// Writes the picture as an 8-bit RGB PNG file. False with the reason when it cannot: "cannot
// write PATH: REASON" with the system's reason, or "PATH: too large for memory (W x H pixels)".
bool WriteCanvasPng(const PixelCanvas& canvas, const std::string& path, std::string& problem);
