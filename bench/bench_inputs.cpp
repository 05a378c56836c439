/*
 * Builds the benchmarks' input data in code. Meshes and pictures are filled whole in memory, then
 * handed to a file writer in one call whose success is the return value; the writer's problem text
 * is dropped. Content depends only on constants and the size passed in, because the noise starts
 * from a fixed seed, so repeated runs get the same data. The scene takes another path: a Host
 * loads its plugins, AddBenchHelpers fills it through fennock's class, and the result is saved.
 */
#include "bench_inputs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "fennock/dummy_helper.h"
#include "formats/image_file.h"
#include "formats/obj_file.h"
#include "host.h"
#include "scene/scene_file.h"
#include "scene/scene_object_classes.h"

namespace {
const int kPatchQuads = 64;      // edge of a square patch of one material
const double kCellSize = 0.01;   // grid spacing, so that coordinates take all their digits
const int kNoiseAmplitude = 96;  // of 65535: the low bits of a 16-bit render
const double kEdgePixels = 3.0;  // width of the matte's antialiased edge

// Quad (130, 70) lies in patch (2, 1) and gets (2 + 3 * 1) % 8 = 5. One patch to the right adds 1
// and one patch up adds 3, so patches that share an edge never share an ID. A grid of 100 x 50
// quads covers only patches (0, 0) and (1, 0), hence IDs 0 and 1.
MtlID PatchId(int x, int y) {
  return (MtlID)((x / kPatchQuads + 3 * (y / kPatchQuads)) % kBenchMaterialCount);
}
}  // namespace

bool WriteBenchMesh(const std::string& path, const BenchMeshSize& size) {
  const int stride = size.columns + 1;
  Mesh mesh;
  if (!mesh.setNumVerts(stride * (size.rows + 1)) || !mesh.setNumFaces((int)size.Faces()))
    return false;
  for (int y = 0; y <= size.rows; y++)
    for (int x = 0; x <= size.columns; x++) {
      // With 1000 x 500 quads x runs from -5 to 5 and y from -2.5 to 2.5; larger grids grow
      // towards the positive side only.
      double px = x * kCellSize - 5.0, py = y * kCellSize - 2.5;
      mesh.verts[y * stride + x] =
          Point3((float)px, (float)py, (float)(0.25 * std::sin(px * 1.7) * std::cos(py * 2.3)));
    }
  int f = 0;
  // One scan of the whole grid per ID groups the faces by material. Every quad matches exactly one
  // ID, so f ends at size.Faces() and fills the array allocated above.
  for (int id = 0; id < kBenchMaterialCount; id++)
    for (int y = 0; y < size.rows; y++)
      for (int x = 0; x < size.columns; x++) {
        if (PatchId(x, y) != id) continue;
        DWORD corner = (DWORD)(y * stride + x);
        // Both triangles share the diagonal from corner to corner + stride + 1 and wind the same
        // way, so their normals point to the same side.
        mesh.faces[f].setVerts(corner, corner + 1, corner + stride + 1);
        mesh.faces[f++].setMatID((MtlID)id);
        mesh.faces[f].setVerts(corner, corner + stride + 1, corner + stride);
        mesh.faces[f++].setMatID((MtlID)id);
      }
  ObjWriteOptions options;
  options.writeMaterials = true;
  // A name's position in the list is its material ID, so ID 0 is "material1".
  for (int id = 0; id < kBenchMaterialCount; id++)
    options.materialNames.push_back("material" + std::to_string(id + 1));
  std::string problem;
  return WriteObjFile(path, mesh, options, problem);
}

bool WriteBenchFrame(const std::string& path) {
  const int width = kBenchFrameWidth, height = kBenchFrameHeight;
  std::vector<uint16_t> rgba((size_t)width * height * 4);
  uint32_t seed = 1;
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      uint16_t* pixel = &rgba[((size_t)y * width + x) * 4];
      const double smooth[3] = {x * 65535.0 / width, y * 65535.0 / height,
                                32768 + 20000 * std::sin(x * 0.003 + y * 0.002)};
      for (int c = 0; c < 3; c++) {
        seed = seed * 1664525u + 1013904223u;
        // The top eight bits, 0 to 255, become noise from -96 to 95.
        int noise = (int)(seed >> 24) * kNoiseAmplitude / 128 - kNoiseAmplitude;
        // The clamp matters at the picture's edges: red is 0 at x = 0, where negative noise would
        // otherwise wrap to a value near 65535.
        pixel[c] = (uint16_t)std::min(65535, std::max(0, (int)smooth[c] + noise));
      }
      pixel[3] = 65535;
    }
  std::string problem;
  return WritePng16(path, width, height, rgba.data(), problem);
}

bool WriteBenchFrame8(const std::string& path) {
  const int width = kBenchFrameWidth, height = kBenchFrameHeight;
  std::vector<unsigned char> rgba((size_t)width * height * 4);
  uint32_t seed = 1;
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      unsigned char* pixel = &rgba[((size_t)y * width + x) * 4];
      const double smooth[3] = {x * 255.0 / width, y * 255.0 / height,
                                128 + 78 * std::sin(x * 0.003 + y * 0.002)};
      for (int c = 0; c < 3; c++) {
        // Dithered as an 8-bit render is: the fraction decides between two neighbouring values.
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits give a fraction from 0 to just under 1. Added before truncation, it
        // turns 100.25 into 101 for about a quarter of the draws and into 100 for the rest.
        double dither = (seed >> 8) / 16777216.0;
        pixel[c] = (unsigned char)std::min(255, std::max(0, (int)(smooth[c] + dither)));
      }
      pixel[3] = 255;
    }
  std::string problem;
  return WritePng8(path, width, height, 4, rgba.data(), problem);
}

bool WriteBenchMatte(const std::string& path) {
  const int width = kBenchFrameWidth, height = kBenchFrameHeight;
  std::vector<unsigned char> grey((size_t)width * height);
  const double radiusX = width * 0.35, radiusY = height * 0.35;
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      double dx = (x - width / 2) / radiusX, dy = (y - height / 2) / radiusY;
      // Approximate distance to the ellipse in pixels, positive inside. It is scaled by the
      // shorter radius, so the ramp is kEdgePixels wide along that axis and wider along the other.
      double insidePixels = (1.0 - std::sqrt(dx * dx + dy * dy)) * std::min(radiusX, radiusY);
      // Coverage is 0.5 on the ellipse itself, 1 from 1.5 pixels inside and 0 from 1.5 pixels
      // outside.
      double coverage = std::min(1.0, std::max(0.0, insidePixels / kEdgePixels + 0.5));
      grey[(size_t)y * width + x] = (unsigned char)(coverage * 255.0 + 0.5);
    }
  return WritePng8(path, width, height, 1, grey.data());
}

// Needs host.LoadPlugins() to have run, since the class is looked up among the loaded plugins.
// When a Create fails midway, the helpers already added stay in the scene.
bool AddBenchHelpers(Host& host) {
  const LoadedPlugin* fennock = host.plugins.Find("fennock");
  if (!fennock) return false;
  for (int row = 0; row < kBenchHelperGridSide; row++)
    for (int column = 0; column < kBenchHelperGridSide; column++) {
      Object* object = static_cast<Object*>(fennock->classDesc->Create(FALSE));
      if (!object) return false;
      DummyHelper& helper = *static_cast<DummyHelper*>(object);
      int index = row * kBenchHelperGridSide + column;
      helper.objectType = index % 3 == 0 ? 1 : 0;
      helper.showBoundingObject = 1;
      helper.showAxisTripod = 1;
      helper.edgeLength = 6.0f;
      helper.axisLength = 20.0f;
      // Red follows the column and blue the row, from 0.2 to 0.992, which keeps every colour
      // distinct and below 1.
      helper.objectColor = Point3(0.2f + 0.008f * column, 0.5f, 0.2f + 0.008f * row);
      HostNode* node = host.scene.AddNode(object, "Dummy" + std::to_string(index + 1));
      const int half = kBenchHelperGridSide / 2;
      Matrix3 tm;
      // Column 0 stands at -500 and column 99 at 490; row 50, column 50 is on the origin.
      tm.SetTrans(
          Point3((column - half) * kBenchHelperSpacing, (row - half) * kBenchHelperSpacing, 0));
      node->PlaceNodeTM(tm);
    }
  return true;
}

bool WriteBenchScene(const std::string& path) {
  Host host;
  host.LoadPlugins();
  if (!AddBenchHelpers(host)) return false;
  SceneObjectClasses classes(host.plugins);
  std::string problem;
  return SaveSceneFile(host.scene, classes, path, problem) == SceneFileResult::kOk;
}
