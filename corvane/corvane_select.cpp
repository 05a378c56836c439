// SelectBorderVertices, the per-node operation of "Select": the host side of the border pass.
#include <cstdint>

#include "corvane_border_pass.h"
#include "corvane_utility.h"
#include "material_ids.h"
#include "node_mesh.h"

namespace {
const Point3 kSelectedColor(1.0f, 1.0f, 1.0f);
const Point3 kUnselectedColor(0.0f, 0.0f, 0.0f);

// True when the mesh's arrays are there for its counts, so that its faces can be read at all.
bool MeshArraysPresent(const Mesh& mesh) {
  if (mesh.numVerts < 0 || mesh.numFaces < 0) return false;
  return (mesh.numVerts == 0 || mesh.verts) && (mesh.numFaces == 0 || mesh.faces);
}

// Gives `selection` exactly `count` bits, all clear. False, leaving it as it was, when memory is
// short.
bool ClearSelection(BitArray& selection, int count) {
  if (selection.GetSize() != count) return selection.SetSize(count);
  selection.ClearAll();
  return true;
}

// The marks as `selection`, which gets exactly their count of bits; every unmarked bit is clear.
bool StoreMarks(BitArray& selection, const CorvaneMarkBits& marks) {
  if (!ClearSelection(selection, marks.Count())) return false;
  marks.ForEachMarked([&selection](int i) { selection.Set(i); });
  return true;
}

// The pass's result as the mesh's vertex and face selections.
bool StoreSelections(Mesh& mesh, const CorvaneBorderMarks& marks) {
  return StoreMarks(mesh.vertSel, marks.vertices) && StoreMarks(mesh.faceSel, marks.faces);
}

// Each face's colour face names the colour vertices of its own vertex indices.
void CopyFacesToColorFaces(Mesh& mesh) {
  for (int f = 0; f < mesh.numFaces; f++) {
    const DWORD* v = mesh.faces[f].v;
    mesh.vcFace[f].setTVerts(v[0], v[1], v[2]);
  }
}

void PaintSelection(Mesh& mesh, const CorvaneBorderMarks& marks) {
  for (int v = 0; v < mesh.numVerts; v++)
    mesh.vertCol[v] = marks.vertices.IsMarked((uint32_t)v) ? kSelectedColor : kUnselectedColor;
}
}  // namespace

bool CorvaneUtility::SelectBorderVertices(INode* node) {
  TimeValue time = hostInterface->GetTime();
  NodeTriObject nodeObject(node, time);
  TriObject* triObject = nodeObject.Get();
  if (!triObject) return false;
  Mesh& mesh = triObject->mesh;
  if (!MeshArraysPresent(mesh)) return false;
  if (upperId == lowerId) return false;  // nothing can differ inside one ID: no walk needed

  CorvaneIdRange range = {lowerId, upperId};
  if (range.highest >= kMaxMaterialIds) range.highest = kMaxMaterialIds - 1;
  // One walk over the faces finds both the IDs present and the border. It works on tables of its
  // own and leaves the mesh alone, so that a mesh of fewer than two IDs, or a face naming a vertex
  // the mesh does not have, stops the operation before anything has changed.
  CorvaneBorderMarks marks;
  CorvanePresentIds presentIds;
  if (FindBorderVertices(mesh.faces, mesh.numFaces, mesh.numVerts, range, marks, presentIds) !=
      CorvaneBorderResult::kOk)
    return false;
  // IDs of 4096 and more count as one more ID together, so that a mesh of IDs 0 and 5000 is
  // taken as holding two; for the selection they are out of range.
  if (presentIds.DistinctCount() < 2) return false;
  if (!StoreSelections(mesh, marks)) return false;

  if (!mesh.setNumVertCol(mesh.numVerts, FALSE)) return false;
  // Colour faces that cannot be had are not fatal: the colours are still written.
  if (mesh.setNumVCFaces(mesh.numFaces, FALSE, 0)) CopyFacesToColorFaces(mesh);
  mesh.buildNormals();
  PaintSelection(mesh, marks);

  triObject->UpdateValidity(SELECT_CHAN_NUM, FOREVER);
  triObject->UpdateValidity(GEOM_CHAN_NUM, FOREVER);
  triObject->UpdateValidity(TOPO_CHAN_NUM, FOREVER);
  triObject->UpdateValidity(SUBSEL_TYPE_CHAN_NUM, FOREVER);
  node->NotifyDependents(FOREVER, PART_SELECT | PART_SUBSEL_TYPE, REFMSG_CHANGE, NOTIFY_ALL, TRUE,
                         nullptr);
  return true;
}
