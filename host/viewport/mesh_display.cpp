/*
 * Breaks meshes and boxes down into two-point polylines and leaves it to the graphics window
 * whether they are drawn or picked. DrawMeshWires checks each face's indices before it reads
 * vertices or colours, so one bad face costs only itself.
 */
#include "viewport/mesh_display.h"

namespace {
const DWORD kEdgeBits[3] = {EDGE_A, EDGE_B, EDGE_C};

bool FaceIsSound(const Mesh& mesh, const Face& face) {
  for (DWORD v : face.v)
    if (v >= (DWORD)mesh.numVerts) return false;
  return true;
}

// The colours of the face's corners; false when the mesh has none for one of them.
bool CornerColors(const Mesh& mesh, int f, Point3 colors[3]) {
  for (int corner = 0; corner < 3; corner++) {
    // Colour faces index the colours separately from the vertices; without them a vertex's own
    // index serves for its colour.
    DWORD index = mesh.vcFace ? mesh.vcFace[f].t[corner] : mesh.faces[f].v[corner];
    if (index >= (DWORD)mesh.numCVerts) return false;
    colors[corner] = mesh.vertCol[index];
  }
  return true;
}
}  // namespace

bool MeshHasVertexColors(const Mesh& mesh) {
  if (!mesh.vertCol || mesh.numCVerts <= 0) return false;
  if (mesh.vcFace) return mesh.getNumVCFaces() >= mesh.numFaces;
  return mesh.numCVerts >= mesh.numVerts;
}

void DrawMeshWires(GraphicsWindow& gw, const Mesh& mesh, bool vertexColors) {
  bool colored = vertexColors && MeshHasVertexColors(mesh);
  for (int f = 0; f < mesh.numFaces; f++) {
    const Face& face = mesh.faces[f];
    if (!FaceIsSound(mesh, face)) continue;
    Point3 corners[3];
    bool faceColored = colored && CornerColors(mesh, f, corners);
    for (int edge = 0; edge < 3; edge++) {
      if (!(face.flags & kEdgeBits[edge])) continue;
      // Edge 0 joins corners 0 and 1, edge 1 corners 1 and 2, and edge 2 leads back from corner 2
      // to 0.
      int next = (edge + 1) % 3;
      Point3 ends[2] = {mesh.verts[face.v[edge]], mesh.verts[face.v[next]]};
      Point3 endColors[2] = {corners[edge], corners[next]};
      gw.polyline(2, ends, faceColored ? endColors : nullptr, 0, nullptr);
    }
  }
}

void DrawSelectionCorners(GraphicsWindow& gw, const Box3& box) {
  if (box.IsEmpty()) return;
  gw.setColor(LINE_COLOR, GetUIColor(UI_COLOR_SELECTION));
  Point3 size = box.pmax - box.pmin;
  for (int corner = 0; corner < 8; corner++) {
    // The bits of the corner number choose the maximum for x, y and z: corner 5 (binary 101) is
    // max x, min y, max z.
    Point3 at((corner & 1) ? box.pmax.x : box.pmin.x, (corner & 2) ? box.pmax.y : box.pmin.y,
              (corner & 4) ? box.pmax.z : box.pmin.z);
    for (int axis = 0; axis < 3; axis++) {
      Point3 along;
      // Towards the box's inside along the axis, a quarter of the way.
      along[axis] = (corner & (1 << axis)) ? -size[axis] / 4 : size[axis] / 4;
      // A box that is flat along this axis would give a line of no length.
      if (along[axis] == 0) continue;
      Point3 line[2] = {at, at + along};
      gw.polyline(2, line, nullptr, FALSE, nullptr);
    }
  }
}
