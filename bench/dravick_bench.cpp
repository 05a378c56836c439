// dravick's "Split Objects" through the real DLL on a 1M-face textured mesh with 2, 256 and 4096
// material IDs, timed against one plain copy pass over the same mesh (faces, vertices, texture
// vertices and texture faces into a new mesh) in the same run.
//
// The mesh is a grid of quads (two faces each) cut into equal rectangular tiles, one material ID
// per tile, as materials lie on a real model; the faces run row by row across the tiles, so
// every ID's faces are spread over the whole face array. "Keep original objects" is ticked, so
// the press times the split alone and the source stays for the next run. Press and copy take
// turns, so that a busy machine slows both alike; each figure is the median of its runs. The
// cost of one debug line is printed too: with 4096 IDs the split writes 4096 of them.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "bench_timing.h"
#include "dravick/resource.h"
#include "drive/ui_input.h"
#include "host.h"
#include "hostsdk/debug.h"
#include "scene/scene_objects.h"

namespace {
const int kColumns = 1000;  // quads per row
const int kRows = 500;      // 1M faces
const int kRuns = 7;

struct Tiling {
  int idCount;
  int tilesAcross;
  int tilesDown;
};
const Tiling kTilings[] = {{2, 2, 1}, {256, 16, 16}, {4096, 64, 64}};

// kColumns x kRows quads, vertex (x, y) at index y * (kColumns + 1) + x, with a texture vertex of
// the same index, and one material ID per tile.
Mesh TiledGrid(const Tiling& tiling) {
  Mesh mesh;
  int stride = kColumns + 1;
  int vertexCount = stride * (kRows + 1);
  mesh.setNumVerts(vertexCount);
  mesh.setNumTVerts(vertexCount);
  for (int y = 0; y <= kRows; y++) {
    for (int x = 0; x <= kColumns; x++) {
      mesh.verts[y * stride + x] = Point3((float)x, (float)y, 0);
      mesh.tVerts[y * stride + x] = Point3((float)x / kColumns, (float)y / kRows, 0);
    }
  }
  mesh.setNumFaces(2 * kColumns * kRows);
  mesh.setNumTVFaces(mesh.numFaces);
  int f = 0;
  for (int y = 0; y < kRows; y++) {
    for (int x = 0; x < kColumns; x++) {
      DWORD corner = (DWORD)(y * stride + x);
      int tile =
          (y * tiling.tilesDown / kRows) * tiling.tilesAcross + x * tiling.tilesAcross / kColumns;
      MtlID id = (MtlID)tile;
      const DWORD triangles[2][3] = {{corner, corner + 1, corner + stride},
                                     {corner + stride, corner + 1, corner + stride + 1}};
      for (const DWORD* t : triangles) {
        mesh.faces[f].setVerts(t[0], t[1], t[2]);
        mesh.faces[f].setSmGroup(1);
        mesh.faces[f].setMatID(id);
        mesh.tvFace[f].setTVerts(t[0], t[1], t[2]);
        f++;
      }
    }
  }
  return mesh;
}

// What the split is measured against: one new mesh with every face, vertex, texture vertex and
// texture face copied once, element by element, with nothing checked or mapped.
TriObject* PlainCopy(const Mesh& source) {
  TriObject* object = CreateNewTriObject();
  Mesh& copy = object->mesh;
  copy.setNumVerts(source.numVerts, FALSE, TRUE);
  copy.setNumFaces(source.numFaces, FALSE, TRUE);
  for (int v = 0; v < source.numVerts; v++) copy.verts[v] = source.verts[v];
  for (int f = 0; f < source.numFaces; f++) copy.faces[f] = source.faces[f];
  copy.setNumTVerts(source.numTVerts, FALSE);
  copy.setNumTVFaces(source.numFaces, FALSE, 0);
  for (int t = 0; t < source.numTVerts; t++) copy.tVerts[t] = source.tVerts[t];
  for (int f = 0; f < source.numFaces; f++) copy.tvFace[f] = source.tvFace[f];
  copy.InvalidateGeomCache();
  return object;
}

// What one debug line costs here: the split writes one per ID, through the SDK's DebugPrint
// (OutputDebugStringA, and the host's record of the call).
double DebugPrintSeconds() {
  Host host;
  const int calls = 4096;
  double start = Seconds();
  for (int i = 0; i < calls; i++) DebugPrint("Num faces: %d\n", 2 * kColumns * kRows);
  return (Seconds() - start) / calls;
}

struct Timing {
  double splitSeconds;
  double copySeconds;
};

bool RunTiling(const Tiling& tiling, Timing& timing) {
  Host host;
  host.LoadPlugins();
  if (!host.OpenUtility("dravick") || !host.UtilityPage()) {
    fprintf(stderr, "dravick.dlu could not be opened\n");
    return false;
  }
  HWND page = host.UtilityPage();
  ClickControl(page, IDC_KEEP_ORIGINALS);
  Mesh grid = TiledGrid(tiling);
  HostNode* source = host.scene.AddNode(NewEditableMesh(grid), "grid");
  host.scene.Select(source);
  const Mesh& mesh = static_cast<TriObject*>(source->GetObjectRef())->mesh;

  // The stand-in host's record of every call is its tests' instrument, not part of a host: with
  // 4096 pieces it would cost more than the split. The redraw that follows the command is the
  // host's work, not the split's.
  host.recorder.SetRecording(false);
  host.ip.SetViewportRedraw(false);
  std::vector<double> splitTimes, copyTimes;
  for (int run = 0; run < kRuns; run++) {
    std::vector<HostNode*> before = host.scene.Nodes();
    double start = Seconds();
    ClickControl(page, IDC_SPLIT_OBJECTS);
    splitTimes.push_back(Seconds() - start);
    std::set<HostNode*> existing(before.begin(), before.end());
    std::vector<HostNode*> pieces;
    for (HostNode* node : host.scene.Nodes())
      if (!existing.count(node)) pieces.push_back(node);
    int pieceFaces = 0;
    for (HostNode* piece : pieces)
      pieceFaces += static_cast<TriObject*>(piece->GetObjectRef())->mesh.numFaces;
    if ((int)pieces.size() != tiling.idCount || pieceFaces != mesh.numFaces) {
      fprintf(stderr, "%d IDs gave %d pieces of %d faces\n", tiling.idCount, (int)pieces.size(),
              pieceFaces);
      return false;
    }
    for (HostNode* piece : pieces) piece->Delete(0, 1);

    start = Seconds();
    TriObject* copy = PlainCopy(mesh);
    copyTimes.push_back(Seconds() - start);
    copy->DeleteThis();
  }
  timing.splitSeconds = Median(splitTimes);
  timing.copySeconds = Median(copyTimes);
  return true;
}
}  // namespace

int main() {
  const double faces = 2.0 * kColumns * kRows;
  std::vector<Timing> timings;
  for (const Tiling& tiling : kTilings) {
    Timing timing;
    if (!RunTiling(tiling, timing)) return 1;
    timings.push_back(timing);
    printf("dravick_split_1m_%dids: %.1f ms\n", tiling.idCount, timing.splitSeconds * 1e3);
    printf("dravick_split_1m_%dids_rate: %.2f Mfaces/s\n", tiling.idCount,
           faces / timing.splitSeconds / 1e6);
    printf("dravick_copy_1m_%dids: %.1f ms\n", tiling.idCount, timing.copySeconds * 1e3);
    printf("dravick_split_to_copy_1m_%dids: %.2f x\n", tiling.idCount,
           timing.splitSeconds / timing.copySeconds);
  }
  printf("dravick_256ids_to_2ids_1m: %.2f x\n", timings[1].splitSeconds / timings[0].splitSeconds);
  printf("dravick_4096ids_to_2ids_1m: %.2f x\n", timings[2].splitSeconds / timings[0].splitSeconds);
  printf("dravick_debug_line: %.1f us\n", DebugPrintSeconds() * 1e6);
  return 0;
}
