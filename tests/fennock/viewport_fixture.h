// What the tests of helpers in the viewports share: helpers made by the real fennock.dlo and placed
// in the host's scene, offscreen viewports of the host, and the recorded primitives of a redraw.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "fennock/dummy_helper.h"
#include "host_test.h"
#include "viewport/viewport.h"

class HelperViewportTest : public HostTest {
 protected:
  void SetUp() override;

  // A DummyHelper from fennock's class descriptor in a node named `name` at `position`: a cube
  // of edge 20 in (0.5, 0.5, 0.5) with its tripod of axis length 20, then `setUp` applied.
  HostNode* AddHelper(const std::string& name, const Point3& position,
                      const std::function<void(DummyHelper&)>& setUp = nullptr);
  static DummyHelper& HelperOf(HostNode* node);

  // The graphics window's calls of one redraw of `viewport`, in order.
  std::vector<std::string> RecordRedraw(HostViewport& viewport);
};

// Expects the recorded lines to be the expected ones: the same text around the numbers, and
// every number within 1e-5 (relative above 1) of the expected one.
void ExpectCallsNear(const std::vector<std::string>& actual,
                     const std::vector<std::string>& expected);

// The lines with one of these call names.
std::vector<std::string> Only(const std::vector<std::string>& lines,
                              const std::vector<std::string>& names);

// The points of a recorded "polyline(...)" line.
std::vector<Point3> PolylinePoints(const std::string& line);

// "line r g b" as the graphics window records a colour (for expected setColor lines).
std::string ColorText(const char* slot, const Point3& color);
