/*
 * Puts DummyHelpers with known fields into the host's scene, records what a viewport draws as
 * lines of text, and takes such lines apart for comparison. A test places its helpers, records one
 * redraw, may narrow the lines to some call names, and compares them with expected lines. Numbers
 * are compared by value and the text around them exactly, so rounding in the last digits does not
 * fail a test but a changed call does.
 */
#include "viewport_fixture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
// A digit right after a letter is part of a name and stays text, as the 1 in "N1" does. A minus
// counts only with a digit or a point behind it.
bool StartsNumber(const std::string& text, size_t i) {
  char c = text[i];
  if (isdigit((unsigned char)c)) return i == 0 || !isalpha((unsigned char)text[i - 1]);
  if (c != '-' || i + 1 >= text.size()) return false;
  return isdigit((unsigned char)text[i + 1]) || text[i + 1] == '.';
}

// The text with every number replaced by '#', and the numbers in order.
std::string SplitNumbers(const std::string& text, std::vector<double>& numbers) {
  std::string shape;
  for (size_t i = 0; i < text.size();) {
    if (!StartsNumber(text, i)) {
      shape += text[i++];
      continue;
    }
    char* end = nullptr;
    numbers.push_back(strtod(text.c_str() + i, &end));
    shape += '#';
    // Goes on behind all that strtod took, exponent included: "x=1e-05)" gives the shape "x=#)"
    // and the one number 0.00001.
    i = end - text.c_str();
  }
  return shape;
}
}  // namespace

void HelperViewportTest::SetUp() { LoadBuildPlugins(); }

HostNode* HelperViewportTest::AddHelper(const std::string& name, const Point3& position,
                                        const std::function<void(DummyHelper&)>& setUp) {
  const LoadedPlugin* fennock = host.plugins.Find("fennock");
  if (!fennock) {
    ADD_FAILURE() << "fennock.dlo is not loaded";
    return nullptr;
  }
  Object* object = static_cast<Object*>(fennock->classDesc->Create(FALSE));
  DummyHelper& helper = *static_cast<DummyHelper*>(object);
  // Set here so that expected drawings don't depend on the initial values of the class.
  helper.objectType = 0;
  helper.showBoundingObject = 1;
  helper.showAxisTripod = 1;
  helper.edgeLength = 20.0f;
  helper.axisLength = 20.0f;
  helper.objectColor = Point3(0.5f, 0.5f, 0.5f);
  if (setUp) setUp(helper);
  HostNode* node = host.scene.AddNode(object, name);
  Matrix3 tm;
  tm.SetTrans(position);
  node->PlaceNodeTM(tm);
  return node;
}

// The cast is unchecked, so the node must hold a DummyHelper, as those from AddHelper do.
DummyHelper& HelperViewportTest::HelperOf(HostNode* node) {
  return *static_cast<DummyHelper*>(node->GetObjectRef());
}

// Clears earlier calls and detaches the recorder afterwards, so the lines are those of this redraw
// alone.
std::vector<std::string> HelperViewportTest::RecordRedraw(HostViewport& viewport) {
  host.recorder.Clear();
  viewport.Graphics().RecordInto(&host.recorder);
  viewport.Redraw(host.scene.time);
  viewport.Graphics().RecordInto(nullptr);
  return host.recorder.Lines();
}

// Lines are compared up to the shorter list, with at most one failure for each, and a difference
// in length is reported last.
void ExpectCallsNear(const std::vector<std::string>& actual,
                     const std::vector<std::string>& expected) {
  size_t count = actual.size() < expected.size() ? actual.size() : expected.size();
  for (size_t i = 0; i < count; i++) {
    std::vector<double> actualNumbers, expectedNumbers;
    std::string actualShape = SplitNumbers(actual[i], actualNumbers);
    std::string expectedShape = SplitNumbers(expected[i], expectedNumbers);
    if (actualShape != expectedShape || actualNumbers.size() != expectedNumbers.size()) {
      ADD_FAILURE() << "call " << i << " is\n  " << actual[i] << "\nexpected\n  " << expected[i];
      continue;
    }
    for (size_t n = 0; n < actualNumbers.size(); n++) {
      // For an expected 200 this allows 0.002, for 0.5 it allows 0.00001.
      double tolerance = 1e-5 * std::fmax(1.0, std::fabs(expectedNumbers[n]));
      if (std::fabs(actualNumbers[n] - expectedNumbers[n]) > tolerance) {
        ADD_FAILURE() << "call " << i << " number " << n << " is\n  " << actual[i]
                      << "\nexpected\n  " << expected[i];
        break;
      }
    }
  }
  EXPECT_EQ(actual.size(), expected.size()) << "number of calls";
}

// Keeps the order of the lines. The bracket is compared too, so "poly" does not keep a "polyline("
// line.
std::vector<std::string> Only(const std::vector<std::string>& lines,
                              const std::vector<std::string>& names) {
  std::vector<std::string> kept;
  for (const std::string& line : lines)
    for (const std::string& name : names)
      if (line.compare(0, name.size() + 1, name + "(") == 0) kept.push_back(line);
  return kept;
}

// Reads the triples between ": " and ";", so ": 1 2 3, 4 5 6;" gives two points; without either
// mark the result is empty.
std::vector<Point3> PolylinePoints(const std::string& line) {
  std::vector<Point3> points;
  size_t colon = line.find(": ");
  size_t end = line.find(';');
  if (colon == std::string::npos || end == std::string::npos) return points;
  const char* p = line.c_str() + colon + 2;
  const char* stop = line.c_str() + end;
  while (p < stop) {
    char* next = nullptr;
    Point3 point;
    point.x = strtof(p, &next);
    point.y = strtof(next, &next);
    point.z = strtof(next, &next);
    points.push_back(point);
    p = next;
    while (p < stop && (*p == ',' || *p == ' ')) p++;
  }
  return points;
}

std::string ColorText(const char* slot, const Point3& color) {
  char text[128];
  // Nine significant digits are enough to tell any two floats apart.
  snprintf(text, sizeof(text), "%s %.9g %.9g %.9g", slot, color.x, color.y, color.z);
  return text;
}
