// corvane's "Select" through the real DLL on generated meshes of 10k, 100k and 1M faces, timed
// against a plain one-pass loop over the same face array doing the same table update.
//
// The mesh is a grid of quads (two faces each) in square patches of six material IDs, so that
// about one vertex in eight lies on a border. Press and loop take turns, so that a busy machine
// slows both alike; each figure is the median of its runs.
//
// Beside the ratio, the same run measures a second loop that also writes the outputs the
// operation must write (a colour face per face, a colour per vertex), and the host's share: the
// three mesh calls the operation has to make (vertex colours, colour faces, buildNormals), timed
// on a copy of the same mesh, and the press less that share against the loop.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench_timing.h"
#include "corvane/resource.h"
#include "drive/ui_input.h"
#include "host.h"
#include "scene/scene_objects.h"

namespace {
const int kPatchQuads = 16;  // edge of a square patch of one material ID
const int kMaterialIdCount = 6;

struct Size {
  const char* label;
  int columns;  // quads per row
  int rows;
  int runs;
};

const Size kSizes[] = {
    {"10k", 100, 50, 101},
    {"100k", 250, 200, 31},
    {"1m", 1000, 500, 11},
};

// columns x rows quads, vertex (x, y) at index y * (columns + 1) + x.
Mesh GridMesh(int columns, int rows) {
  Mesh mesh;
  int stride = columns + 1;
  mesh.setNumVerts(stride * (rows + 1));
  for (int y = 0; y <= rows; y++)
    for (int x = 0; x <= columns; x++) mesh.verts[y * stride + x] = Point3((float)x, (float)y, 0);
  mesh.setNumFaces(2 * columns * rows);
  int f = 0;
  for (int y = 0; y < rows; y++) {
    for (int x = 0; x < columns; x++) {
      DWORD corner = (DWORD)(y * stride + x);
      MtlID id = (MtlID)((x / kPatchQuads + 2 * (y / kPatchQuads)) % kMaterialIdCount);
      mesh.faces[f].setVerts(corner, corner + 1, corner + stride);
      mesh.faces[f++].setMatID(id);
      mesh.faces[f].setVerts(corner + stride, corner + 1, corner + stride + 1);
      mesh.faces[f++].setMatID(id);
    }
  }
  return mesh;
}

// "Select" as the page receives it when the user clicks the button: the button's command. (A full
// click through the button also costs Wine about 0.4 ms of pressing and repainting the button,
// which is not the plug-in's work; the tests click for real.)
void PressSelect(HWND page) { SendButtonCommand(page, IDC_SELECT); }

// The walk and table update of the loops below: marks the border vertices and faces.
void UpdateTable(const Mesh& mesh, MtlID lowerId, MtlID upperId, std::vector<uint8_t>& vertexMarks,
                 std::vector<uint8_t>& faceMarks) {
  std::vector<uint16_t> firstIdOfVertex(mesh.numVerts, 0xFFFF);
  for (int f = 0; f < mesh.numFaces; f++) {
    MtlID m = mesh.getFaceMtlIndex(f);
    if (m < lowerId || m > upperId) continue;
    for (int corner = 0; corner < 3; corner++) {
      DWORD v = mesh.faces[f].v[corner];
      if (firstIdOfVertex[v] == 0xFFFF) {
        firstIdOfVertex[v] = m;
      } else if (firstIdOfVertex[v] != m) {
        vertexMarks[v] = 1;
        faceMarks[f] = 1;
      }
    }
  }
}

// The loop the operation is measured against: the same walk and table update, with nothing
// checked and nothing handed to the host. Returns the number of border vertices found, so that
// the work cannot be optimised away.
int PlainLoop(const Mesh& mesh, MtlID lowerId, MtlID upperId) {
  std::vector<uint8_t> vertexMarks(mesh.numVerts, 0);
  std::vector<uint8_t> faceMarks(mesh.numFaces, 0);
  UpdateTable(mesh, lowerId, upperId, vertexMarks, faceMarks);
  return (int)std::count(vertexMarks.begin(), vertexMarks.end(), 1);
}

// The same walk and table update, followed by the outputs the operation must write: a colour face
// per face and a colour per vertex. Against this loop the ratio shows what the plug-in and the
// host add beyond the work itself.
int PlainLoopWithColors(const Mesh& mesh, MtlID lowerId, MtlID upperId,
                        std::vector<TVFace>& colorFaces, std::vector<Point3>& colors) {
  std::vector<uint8_t> vertexMarks(mesh.numVerts, 0);
  std::vector<uint8_t> faceMarks(mesh.numFaces, 0);
  UpdateTable(mesh, lowerId, upperId, vertexMarks, faceMarks);
  for (int f = 0; f < mesh.numFaces; f++)
    colorFaces[f] = TVFace(mesh.faces[f].v[0], mesh.faces[f].v[1], mesh.faces[f].v[2]);
  for (int v = 0; v < mesh.numVerts; v++)
    colors[v] = vertexMarks[v] ? Point3(1.0f, 1.0f, 1.0f) : Point3(0.0f, 0.0f, 0.0f);
  return (int)std::count(vertexMarks.begin(), vertexMarks.end(), 1);
}

// The mesh calls of the host that every rewrite of the mesh makes, on `mesh`.
double HostStepsSeconds(Mesh& mesh) {
  double start = Seconds();
  mesh.setNumVertCol(mesh.numVerts, FALSE);
  mesh.setNumVCFaces(mesh.numFaces, FALSE, 0);
  mesh.buildNormals();
  return Seconds() - start;
}

void Print(const char* name, const char* label, double value, const char* unit) {
  printf("%s_%s: %.3f %s\n", name, label, value, unit);
}

bool RunSize(const Size& size, double& selectSecondsPerFace) {
  Host host;
  host.LoadPlugins();
  if (!host.plugins.Find("corvane")) {
    fprintf(stderr, "corvane.dlu could not be loaded\n");
    return false;
  }
  Mesh grid = GridMesh(size.columns, size.rows);
  HostNode* node = host.scene.AddNode(NewEditableMesh(grid), "grid");
  host.scene.Select(node);
  if (!host.OpenUtility("corvane") || !host.UtilityPage()) {
    fprintf(stderr, "corvane's panel could not be opened\n");
    return false;
  }
  HWND page = host.UtilityPage();
  const Mesh& mesh = static_cast<TriObject*>(node->GetObjectRef())->mesh;

  Mesh hostCopy = grid;
  std::vector<TVFace> colorFaces(grid.numFaces);
  std::vector<Point3> colors(grid.numVerts);
  std::vector<double> selectTimes, loopTimes, fullLoopTimes, hostStepTimes;
  int loopBorders = 0;
  for (int run = 0; run < size.runs; run++) {
    host.recorder.Clear();
    double start = Seconds();
    PressSelect(page);
    selectTimes.push_back(Seconds() - start);
    if (host.recorder.Count("NotifyDependents") != 1) {
      fprintf(stderr, "Select did not rewrite the mesh\n");
      return false;
    }
    start = Seconds();
    loopBorders = PlainLoop(mesh, 0, 99);  // the panel's default range
    loopTimes.push_back(Seconds() - start);
    start = Seconds();
    PlainLoopWithColors(mesh, 0, 99, colorFaces, colors);
    fullLoopTimes.push_back(Seconds() - start);
    hostStepTimes.push_back(HostStepsSeconds(hostCopy));
  }
  if (mesh.vertSel.NumberSet() != loopBorders) {
    fprintf(stderr, "Select found %d border vertices, the loop %d\n", mesh.vertSel.NumberSet(),
            loopBorders);
    return false;
  }

  double faces = (double)mesh.numFaces;
  double selectSeconds = Median(selectTimes);
  double loopSeconds = Median(loopTimes);
  double fullLoopSeconds = Median(fullLoopTimes);
  double hostStepSeconds = Median(hostStepTimes);
  selectSecondsPerFace = selectSeconds / faces;
  Print("corvane_select", size.label, faces / selectSeconds / 1e6, "Mfaces/s");
  Print("corvane_loop", size.label, faces / loopSeconds / 1e6, "Mfaces/s");
  Print("corvane_select_to_loop", size.label, selectSeconds / loopSeconds, "x");
  Print("corvane_select_to_loop_with_colour_writes", size.label, selectSeconds / fullLoopSeconds,
        "x");
  Print("corvane_host_mesh_calls", size.label, hostStepSeconds * 1e3, "ms");
  Print("corvane_select_ms", size.label, selectSeconds * 1e3, "ms");
  Print("corvane_select_less_host_mesh_calls_to_loop", size.label,
        (selectSeconds - hostStepSeconds) / loopSeconds, "x");
  return true;
}
}  // namespace

int main() {
  double firstPerFace = 0;
  for (const Size& size : kSizes) {
    double perFace = 0;
    if (!RunSize(size, perFace)) return 1;
    if (firstPerFace == 0) firstPerFace = perFace;
    printf("corvane_select_ns_per_face_%s: %.3f ns\n", size.label, perFace * 1e9);
    if (perFace != firstPerFace)
      printf("corvane_select_growth_%s_over_10k: %.3f x\n", size.label, perFace / firstPerFace);
  }
  return 0;
}
