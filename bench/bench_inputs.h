// The generated files that the command benchmarks (and bench/peer_commands) run on.
#pragma once

#include <string>

class Host;

// Faces of the benchmark meshes, and the grid of quads that makes them (two faces a quad).
struct BenchMeshSize {
  const char* label;  // "1m"
  int columns;
  int rows;
  long long Faces() const { return 2LL * columns * rows; }
};
const BenchMeshSize kBenchMesh1m = {"1m", 1000, 500};
const BenchMeshSize kBenchMesh2m = {"2m", 1000, 1000};
const BenchMeshSize kBenchMesh4m = {"4m", 2000, 1000};
const int kBenchMaterialCount = 8;

// An OBJ file of a gently waved grid of quads as triangles, in square patches of eight
// materials, faces grouped by material as exporters write them. False when it cannot be written.
bool WriteBenchMesh(const std::string& path, const BenchMeshSize& size);

const int kBenchFrameWidth = 3840;
const int kBenchFrameHeight = 2160;

// A 16-bit RGBA PNG of 3840 x 2160 as a renderer gives it: smooth colour with a little noise in
// the low bits, alpha full.
bool WriteBenchFrame(const std::string& path);
// The same picture as an 8-bit RGBA PNG, dithered in its lowest bit as an 8-bit render is.
bool WriteBenchFrame8(const std::string& path);
// An 8-bit grey PNG of the same size: a matte of an ellipse over the middle, white inside, black
// outside, with an antialiased edge.
bool WriteBenchMatte(const std::string& path);

// 100 x 100 dummy helpers 10 units apart, centred on the origin (cubes and spheres with axis
// tripods, each in a colour of its own), nodes "Dummy1" on, made through fennock's class: what
// bench_fennock draws. False when fennock is not loaded or memory runs out.
const int kBenchHelperGridSide = 100;
const float kBenchHelperSpacing = 10.0f;
bool AddBenchHelpers(Host& host);
// The same helpers as a scene file: what `plughost scene render` draws at 1280 x 1024 in a top
// view. False when it cannot be written.
bool WriteBenchScene(const std::string& path);
