/*
 * Takes drawing calls in object space and turns them into pixels or into a pick result, as the
 * GW_PICK limit says. A point goes through the current transform and the view to the screen; lines
 * are cut at a perspective near plane on the way, while texts and markers behind it are dropped.
 * Drawing ends in the canvas, picking in the hit region, and picked primitives share one hit code.
 * A caller that picks sets the region and the limits, clears the hit code, draws, and then reads
 * the code.
 */
#include "viewport/graphics_window.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "record/recorder.h"
#include "viewport/host_font.h"

namespace {
const char* const kColorSlotNames[] = {"line", "fill", "text", "clear"};
const int kColorSlotCount = 4;

std::string Number(float value) {
  char text[32];
  snprintf(text, sizeof(text), "%.9g", value);
  return text;
}

std::string PointText(const Point3& p) {
  return Number(p.x) + " " + Number(p.y) + " " + Number(p.z);
}

// A screen coordinate rounded to its pixel, as transPoint gives it.
double Pixel(double coordinate) { return NearestPixel(coordinate); }

// Limits a coordinate to the range GW_OFF_SCREEN..-GW_OFF_SCREEN before it becomes an int. The
// negated comparison also catches NaN, which fails every ordering test and so gives GW_OFF_SCREEN.
int LimitedInt(double value) {
  if (!(value > GW_OFF_SCREEN)) return GW_OFF_SCREEN;
  if (!(value < -GW_OFF_SCREEN)) return -GW_OFF_SCREEN;
  return FloorToInt(value);
}

HitRegion NoRegion() {
  HitRegion region;
  region.type = 0;
  return region;
}
}  // namespace

HostGraphicsWindow::HostGraphicsWindow() : view(ViewKind::Top, 1, 1, 1.0f), region(NoRegion()) {
  canvas.Resize(1, 1);
}

bool HostGraphicsWindow::SetView(const ViewProjection& newView) {
  // The resize comes before the view is replaced, so a failure leaves the two matching. With an
  // unchanged size the picture keeps its pixels, and clearing it is up to the caller.
  if (newView.Width() != canvas.Width() || newView.Height() != canvas.Height()) {
    if (!canvas.Resize(newView.Width(), newView.Height())) return false;
  }
  view = newView;
  return true;
}

void HostGraphicsWindow::ResetState(const Point3& color) {
  // The hit region and the hit code are left alone, as are the fill and clear colours.
  transform.IdentityMatrix();
  limits = kDefaultRndLimits;
  colors[LINE_COLOR] = color;
  colors[TEXT_COLOR] = color;
}

void HostGraphicsWindow::setTransform(const Matrix3& objectToWorld) {
  if (recorder) {
    recorder->RecordText("setTransform", "[" + PointText(objectToWorld.GetRow(0)) + "; " +
                                             PointText(objectToWorld.GetRow(1)) + "; " +
                                             PointText(objectToWorld.GetRow(2)) + "; " +
                                             PointText(objectToWorld.GetRow(3)) + "]");
  }
  transform = objectToWorld;
}

void HostGraphicsWindow::setRndLimits(DWORD newLimits) {
  if (recorder) recorder->Record("setRndLimits", "0x%lx", newLimits);
  limits = newLimits;
}

void HostGraphicsWindow::setColor(ColorType which, float r, float g, float b) {
  setColor(which, Point3(r, g, b));
}

void HostGraphicsWindow::setColor(ColorType which, Point3 color) {
  // An unknown slot is still recorded, as "slot" and its number, but must not index the four
  // colours.
  bool known = which >= 0 && which < kColorSlotCount;
  if (recorder) {
    std::string slot = known ? kColorSlotNames[which] : "slot" + std::to_string((int)which);
    recorder->RecordText("setColor", slot + " " + PointText(color));
  }
  if (known) colors[which] = color;
}

bool HostGraphicsWindow::ScreenOf(const Point3& point, ScreenPoint& screen) const {
  return view.Project(point * transform, screen);
}

bool HostGraphicsWindow::Segment(const Point3& a, const Point3& b, const Point3& colorA,
                                 const Point3& colorB, bool& inside) {
  // The ends stay in camera space until the near plane has been dealt with: an end behind the
  // plane has no usable perspective projection.
  Point3 cameraA = view.ToCamera(a * transform), cameraB = view.ToCamera(b * transform);
  Point3 shownA = colorA, shownB = colorB;
  if (view.IsPerspective()) {
    // Keep the part in front of the near plane.
    double nearDepth = view.NearDepth();
    bool aInFront = cameraA.z > nearDepth, bInFront = cameraB.z > nearDepth;
    if (!aInFront && !bInFront) {
      // Nothing of the line can be seen, so it neither draws nor touches, and it keeps a window
      // region from being satisfied.
      inside = false;
      return false;
    }
    if (!aInFront || !bInFront) {
      inside = false;
      // One end is in front and the other is not, so the divisor cannot be zero. With the near
      // plane at 1 and depths 3 and -1, t = (1 - 3) / (-1 - 3) = 0.5: the cut lies halfway, and so
      // does its colour.
      double t = (nearDepth - cameraA.z) / ((double)cameraB.z - cameraA.z);
      Point3 cut = cameraA + (cameraB - cameraA) * (float)t;
      cut.z = (float)nearDepth;
      Point3 cutColor = colorA + (colorB - colorA) * (float)t;
      // The float cut may land a hair short of the plane; nudge it in front.
      if (!(cut.z > nearDepth)) cut.z = std::nextafter((float)nearDepth, HUGE_VALF);
      if (!aInFront) {
        cameraA = cut;
        shownA = cutColor;
      } else {
        cameraB = cut;
        shownB = cutColor;
      }
    }
  }
  ScreenPoint screenA = view.ToScreen(cameraA), screenB = view.ToScreen(cameraB);
  if (!Picking()) {
    canvas.Line(CanvasVertex{screenA.x, screenA.y, screenA.depth, shownA},
                CanvasVertex{screenB.x, screenB.y, screenB.depth, shownB}, DepthTest());
    return false;
  }
  // Picking tests the rounded pixel positions, the same rounding transPoint applies.
  double x0 = Pixel(screenA.x), y0 = Pixel(screenA.y), x1 = Pixel(screenB.x), y1 = Pixel(screenB.y);
  if (!(region.PointInside(x0, y0) && region.PointInside(x1, y1))) inside = false;
  return region.SegmentTouches(x0, y0, x1, y1);
}

void HostGraphicsWindow::polyline(int count, Point3* xyz, Point3* rgb, int closed, int* edgeFlags) {
  if (recorder) RecordPolyline(count, xyz, rgb, closed, edgeFlags);
  if (!xyz || count < 2) return;
  int lineCount = closed ? count : count - 1;
  bool touches = false, inside = true, anyLine = false;
  for (int i = 0; i < lineCount; i++) {
    // A hidden edge is neither drawn nor tested, so it cannot spoil a window pick.
    if (edgeFlags && !edgeFlags[i]) continue;
    int j = (i + 1) % count;
    Point3 colorA = rgb ? rgb[i] : colors[LINE_COLOR];
    Point3 colorB = rgb ? rgb[j] : colors[LINE_COLOR];
    anyLine = true;
    if (Segment(xyz[i], xyz[j], colorA, colorB, inside)) touches = true;
  }
  // `inside` starts out true, so without the anyLine test a polyline with all its edges hidden
  // would count as a hit in a window region.
  if (!Picking() || !anyLine) return;
  if (region.WantsInside() ? inside : touches) hit = true;
}

void HostGraphicsWindow::text(Point3* xyz, const char* s) {
  if (recorder) {
    recorder->RecordText(
        "text", (xyz ? PointText(*xyz) : std::string("null")) + " \"" + (s ? s : "null") + "\"");
  }
  ScreenPoint screen;
  if (!xyz || !s || !ScreenOf(*xyz, screen)) return;
  double x = Pixel(screen.x), y = Pixel(screen.y);
  int length = (int)strnlen(s, 4096);
  if (Picking()) {
    // The box includes its end pixels, hence the -1: two characters are 11 pixels wide and span x
    // to x + 10.
    if (length > 0) PickBox(x, y, x + TextPixelWidth(length) - 1, y + kHostFontGlyphRows - 1);
    return;
  }
  canvas.Text(LimitedInt(x), LimitedInt(y), screen.depth, s, PackColor(colors[TEXT_COLOR]),
              DepthTest());
}

void HostGraphicsWindow::marker(Point3* xyz, MarkerType type) {
  if (recorder)
    recorder->RecordText("marker", (xyz ? PointText(*xyz) : std::string("null")) +
                                       " type=" + std::to_string((int)type));
  ScreenPoint screen;
  if (!xyz || !ScreenOf(*xyz, screen)) return;
  double x = Pixel(screen.x), y = Pixel(screen.y);
  if (Picking()) {
    // The whole square around the marker is tested, not just its lit pixels: a half size of 3
    // makes a box of 7 x 7.
    int h = MarkerHalfSize(type);
    PickBox(x - h, y - h, x + h, y + h);
    return;
  }
  canvas.Marker(LimitedInt(x), LimitedInt(y), screen.depth, type, PackColor(colors[LINE_COLOR]),
                DepthTest());
}

void HostGraphicsWindow::PickBox(double left, double top, double right, double bottom) {
  // The hit code is only ever raised here, so one hit among many primitives lasts until
  // clearHitCode.
  bool boxHits = region.WantsInside() ? region.BoxInside(left, top, right, bottom)
                                      : region.BoxTouches(left, top, right, bottom);
  if (boxHits) hit = true;
}

void HostGraphicsWindow::transPoint(const Point3* in, IPoint3* out) {
  if (!out) return;
  ScreenPoint screen;
  // A point without a screen position gives the off-screen value in x and y, which callers can
  // test for, and a depth of 0.
  if (!in || !ScreenOf(*in, screen)) {
    *out = IPoint3(GW_OFF_SCREEN, GW_OFF_SCREEN, 0);
    return;
  }
  *out = IPoint3(LimitedInt(Pixel(screen.x)), LimitedInt(Pixel(screen.y)),
                 LimitedInt(Pixel(screen.depth)));
}

void HostGraphicsWindow::setHitRegion(HitRegion* newRegion) {
  if (recorder) {
    if (!newRegion) {
      recorder->Record("setHitRegion", "null");
    } else {
      recorder->Record("setHitRegion",
                       "type=%d crossing=%d epsilon=%d pt=%d %d rect=%ld %ld %ld %ld radius=%d",
                       newRegion->type, newRegion->crossing, newRegion->epsilon, newRegion->pt.x,
                       newRegion->pt.y, newRegion->rect.left, newRegion->rect.top,
                       newRegion->rect.right, newRegion->rect.bottom, newRegion->radius);
    }
  }
  // PickRegion works out its own bounds here, so later changes to the caller's HitRegion have no
  // effect until it is set again.
  region = PickRegion(newRegion ? *newRegion : NoRegion());
}

void HostGraphicsWindow::clearHitCode() {
  if (recorder) recorder->Record("clearHitCode");
  hit = false;
}

BOOL HostGraphicsWindow::checkHitCode() {
  if (recorder) recorder->Record("checkHitCode", "hit=%d", hit ? 1 : 0);
  return hit ? TRUE : FALSE;
}

void HostGraphicsWindow::RecordPolyline(int count, const Point3* xyz, const Point3* rgb, int closed,
                                        const int* edgeFlags) {
  std::string arguments;
  // Recording runs before polyline checks its arguments, so a null array or a negative count has
  // to be handled here too.
  int shown = xyz && count > 0 ? count : 0;
  for (int i = 0; i < shown; i++) arguments += (i ? ", " : "") + PointText(xyz[i]);
  if (!xyz) arguments = "null";
  arguments += "; rgb=";
  if (!rgb || shown == 0) arguments += "null";
  for (int i = 0; rgb && i < shown; i++) arguments += (i ? ", " : "") + PointText(rgb[i]);
  arguments += "; closed=" + std::to_string(closed) + "; edges=";
  // Flags belong to lines, not points: four points have three flags when open and four when
  // closed.
  int lineCount = closed ? shown : shown - 1;
  if (!edgeFlags || lineCount <= 0) arguments += "null";
  for (int i = 0; edgeFlags && i < lineCount; i++)
    arguments += (i ? " " : "") + std::to_string(edgeFlags[i]);
  recorder->RecordText("polyline", "count=" + std::to_string(count) + ": " + arguments);
}
