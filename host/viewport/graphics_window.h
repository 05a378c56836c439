// The host's GraphicsWindow: projects what objects draw through a view onto a viewport's picture,
// or, in pick mode, tests it against the hit region. The drawing rules are those of
// hostsdk/graphics.h.
#pragma once

#include "hostsdk/graphics.h"
#include "viewport/pick_region.h"
#include "viewport/pixel_canvas.h"
#include "viewport/view_projection.h"

class HostCallRecorder;

// The render limits the host gives every node before its Display and HitTest.
const DWORD kDefaultRndLimits = GW_WIREFRAME | GW_ILLUM | GW_Z_BUFFER;

class HostGraphicsWindow : public GraphicsWindow {
 public:
  HostGraphicsWindow();  // a top view of 1 x 1 pixel
  HostGraphicsWindow(const HostGraphicsWindow&) = delete;
  HostGraphicsWindow& operator=(const HostGraphicsWindow&) = delete;

  // Projects through `view` from now on, with a picture of the view's size (cleared when the
  // size changes). False, with view and picture as they were, when the picture cannot be had.
  bool SetView(const ViewProjection& view);
  const ViewProjection& View() const { return view; }
  PixelCanvas& Canvas() { return canvas; }
  const PixelCanvas& Canvas() const { return canvas; }

  // The state the host gives every node before its Display or HitTest: the identity transform,
  // kDefaultRndLimits, and `colour` as line and text colour. Not recorded.
  void ResetState(const Point3& color);

  // While `recorder` is set, every call that changes the window's state or draws is recorded in
  // order, with its arguments ("polyline", "setColor", ...; numbers as %.9g); reads are not.
  void RecordInto(HostCallRecorder* callRecorder) { recorder = callRecorder; }

  void setTransform(const Matrix3& objectToWorld) override;
  Matrix3 getTransform() override { return transform; }
  DWORD getRndLimits() override { return limits; }
  void setRndLimits(DWORD newLimits) override;
  void setColor(ColorType which, float r, float g, float b) override;
  void setColor(ColorType which, Point3 color) override;
  void polyline(int count, Point3* xyz, Point3* rgb, int closed, int* edgeFlags) override;
  void text(Point3* xyz, const char* s) override;
  void marker(Point3* xyz, MarkerType type) override;
  void transPoint(const Point3* in, IPoint3* out) override;
  void setHitRegion(HitRegion* region) override;
  void clearHitCode() override;
  BOOL checkHitCode() override;

 private:
  bool Picking() const { return (limits & GW_PICK) != 0; }
  bool DepthTest() const { return (limits & GW_Z_BUFFER) != 0; }
  // The screen point of a point of the current transform; false behind a perspective near plane.
  bool ScreenOf(const Point3& point, ScreenPoint& screen) const;
  // One line of a polyline, drawn or tested. `inside` is cleared unless the whole line lies
  // inside a window region; returns whether it touches the region.
  bool Segment(const Point3& a, const Point3& b, const Point3& colorA, const Point3& colorB,
               bool& inside);
  // Raises the hit code for a box of pixels, as the region wants it.
  void PickBox(double left, double top, double right, double bottom);
  void RecordPolyline(int count, const Point3* xyz, const Point3* rgb, int closed,
                      const int* edgeFlags);

  HostCallRecorder* recorder = nullptr;
  ViewProjection view;
  PixelCanvas canvas;
  Matrix3 transform;
  DWORD limits = kDefaultRndLimits;
  Point3 colors[4];
  PickRegion region;
  bool hit = false;
};
