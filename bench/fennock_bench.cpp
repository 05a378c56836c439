// fennock's helpers in a host viewport of 1280 x 1024: a redraw and a point pick of 10,000
// helpers through the real fennock.dlo, in microseconds per helper, and how that time divides
// between fennock's own work and the host's drawing.
//
// The scene is a grid of 100 x 100 helpers 10 units apart in a top view at zoom 1, cubes and
// spheres of edge 6 with their tripods, one in seven selected, so that the picture is full of
// overlapping lines as a dense scene is. fennock's own share is measured by running the same
// Display and HitTest calls against a graphics window that draws and tests nothing (the calls
// still cross into it, as they cross into the host's): what remains of the host's redraw or pick
// is the host's projection, clipping, rasterising and region tests. The yardstick is a memcpy of
// the viewport's picture, timed in the same rounds. Each figure is the median of its runs.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench_inputs.h"
#include "bench_timing.h"
#include "fennock/dummy_helper.h"
#include "host.h"
#include "viewport/viewport.h"

namespace {
const int kWidth = 1280;
const int kHeight = 1024;
const int kRounds = 31;

void Fail(const char* what) {
  fprintf(stderr, "bench_fennock: %s\n", what);
  exit(1);
}

// A graphics window and view that take every call and do nothing with it.
class NullGraphicsWindow : public GraphicsWindow {
 public:
  void setTransform(const Matrix3& m) override { transform = m; }
  Matrix3 getTransform() override { return transform; }
  DWORD getRndLimits() override { return limits; }
  void setRndLimits(DWORD newLimits) override { limits = newLimits; }
  void setColor(ColorType, float, float, float) override {}
  void setColor(ColorType, Point3) override {}
  void polyline(int, Point3*, Point3*, int, int*) override {}
  void text(Point3*, const char*) override {}
  void marker(Point3*, MarkerType) override {}
  void transPoint(const Point3*, IPoint3* out) override { *out = IPoint3(); }
  void setHitRegion(HitRegion*) override {}
  void clearHitCode() override {}
  BOOL checkHitCode() override { return FALSE; }

 private:
  Matrix3 transform;
  DWORD limits = kDefaultRndLimits;
};

class NullView : public ViewExp {
 public:
  GraphicsWindow* getGW() override { return &window; }
  float GetScreenScaleFactor(const Point3) override { return 400.0f; }
  Point3 SnapPoint(const IPoint2&, IPoint2& out, Matrix3*, DWORD) override {
    out = IPoint2();
    return Point3();
  }
  void SnapPreview(const IPoint2&, IPoint2& out, Matrix3*, DWORD) override { out = IPoint2(); }

 private:
  NullGraphicsWindow window;
};

// The benchmark's helpers, every seventh selected so that both colours of wire are drawn.
void AddHelpers(Host& host) {
  if (!AddBenchHelpers(host)) Fail("fennock.dlo could not be loaded, or no memory for a helper");
  const std::vector<HostNode*> nodes = host.scene.Nodes();
  for (size_t index = 0; index < nodes.size(); index += 7) host.scene.Select(nodes[index]);
}
}  // namespace

int main() {
  Host host;
  host.LoadPlugins();
  AddHelpers(host);
  std::vector<HostNode*> nodes = host.scene.Nodes();
  const double helperCount = (double)nodes.size();
  HostViewport viewport(host.scene, ViewKind::Top, kWidth, kHeight, 1.0f);
  NullView nullView;
  std::vector<uint32_t> copy((size_t)kWidth * kHeight);
  const size_t pictureBytes = copy.size() * sizeof(uint32_t);

  // A point in the picture's corner, off the grid: every helper is asked, tests every line it draws
  // against the region, and none is hit.
  PickArea area;
  area.points[0] = IPoint2(kWidth - 20, kHeight - 5);
  size_t hits = 0;

  std::vector<double> redraw, display, pick, hitTest, frameCopy;
  for (int round = 0; round < kRounds; round++) {
    redraw.push_back(TimeOf([&] { viewport.Redraw(0); }));
    display.push_back(TimeOf([&] {
      for (HostNode* node : nodes) node->GetObjectRef()->Display(0, node, &nullView, 0);
    }));
    pick.push_back(TimeOf([&] { hits += viewport.Pick(0, area).size(); }));
    hitTest.push_back(TimeOf([&] {
      IPoint2 point = area.points[0];
      for (HostNode* node : nodes)
        hits += node->GetObjectRef()->HitTest(0, node, POINT_RGN, 1, 0, &point, &nullView);
    }));
    frameCopy.push_back(
        TimeOf([&] { memcpy(copy.data(), viewport.Picture().Pixels(), pictureBytes); }));
  }
  if (hits != 0) Fail("the pick point hit a helper");

  double redrawTime = Median(redraw), displayTime = Median(display);
  double pickTime = Median(pick), hitTestTime = Median(hitTest);
  double copyTime = Median(frameCopy);
  printf("helpers: %d\n", (int)helperCount);
  printf("redraw_per_helper: %.3f us\n", redrawTime / helperCount * 1e6);
  printf("redraw_fennock_share: %.3f\n", displayTime / redrawTime);
  printf("redraw_host_share: %.3f\n", 1.0 - displayTime / redrawTime);
  printf("redraw_vs_picture_copy: %.1f\n", redrawTime / copyTime);
  printf("pick_per_helper: %.3f us\n", pickTime / helperCount * 1e6);
  printf("pick_fennock_share: %.3f\n", hitTestTime / pickTime);
  printf("pick_host_share: %.3f\n", 1.0 - hitTestTime / pickTime);
  printf("pick_vs_picture_copy: %.1f\n", pickTime / copyTime);
  return 0;
}
