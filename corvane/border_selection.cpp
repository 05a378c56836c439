// SelectBorderVertices: corvane's per-node operation, the host side of the border pass.
#include <cstdint>

#include "border_vertices.h"
#include "corvane_utility.h"
#include "material_ids.h"
#include "node_mesh.h"

namespace {
const int kBitsPerWord = 32;
const int kMaterialIdWords = kMaxMaterialIds / kBitsPerWord;

const Point3 kSelectedColour(1.0f, 1.0f, 1.0f);
const Point3 kUnselectedColour(0.0f, 0.0f, 0.0f);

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

// Sets bit i of `selection` for every mark. Marks are sparse: only the few set bits cost a call
// into the host.
void SetMarkedBits(BitArray& selection, const uint8_t* marks, int count) {
  for (int i = 0; i < count; i++)
    if (marks[i]) selection.Set(i);
}

// The pass's result as the mesh's vertex and face selections; every other bit is cleared.
bool StoreSelections(Mesh& mesh, const BorderMarks& marks) {
  if (!ClearSelection(mesh.vertSel, marks.VertexCount())) return false;
  if (!ClearSelection(mesh.faceSel, marks.FaceCount())) return false;
  SetMarkedBits(mesh.vertSel, marks.Vertices(), marks.VertexCount());
  SetMarkedBits(mesh.faceSel, marks.Faces(), marks.FaceCount());
  return true;
}

// Each face's colour face names the colour vertices of its own vertex indices.
void CopyFacesToColourFaces(Mesh& mesh) {
  for (int f = 0; f < mesh.numFaces; f++) {
    const DWORD* v = mesh.faces[f].v;
    mesh.vcFace[f].setTVerts(v[0], v[1], v[2]);
  }
}

void PaintSelection(Mesh& mesh, const BorderMarks& marks) {
  const uint8_t* selected = marks.Vertices();
  for (int v = 0; v < mesh.numVerts; v++)
    mesh.vertCol[v] = selected[v] ? kSelectedColour : kUnselectedColour;
}
}  // namespace

int CollectMaterialIds(const Mesh& mesh, BitArray& presentIds) {
  // Gathered in a plain array first: one host call per face would cost more than the walk.
  uint32_t presentWords[kMaterialIdWords] = {};
  int facesBeyondSet = 0;
  for (int f = 0; f < mesh.numFaces; f++) {
    MtlID id = mesh.getFaceMtlIndex(f);
    if (id >= kMaxMaterialIds) {
      facesBeyondSet++;
      continue;
    }
    presentWords[id / kBitsPerWord] |= 1u << (id % kBitsPerWord);
  }
  presentIds.ClearAll();
  int bitCount = presentIds.GetSize() < kMaxMaterialIds ? presentIds.GetSize() : kMaxMaterialIds;
  for (int id = 0; id < bitCount; id++)
    if (presentWords[id / kBitsPerWord] & (1u << (id % kBitsPerWord))) presentIds.Set(id);
  return facesBeyondSet;
}

bool CorvaneUtility::SelectBorderVertices(INode* node) {
  BitArray presentIds(kMaxMaterialIds);
  if (presentIds.GetSize() != kMaxMaterialIds) return false;
  TimeValue time = hostInterface->GetTime();
  int isTemporary = 0;
  TriObject* triObject = TriObjectFromNode(node, time, isTemporary);
  if (!triObject) return false;
  TemporaryTriObject temporary(triObject, isTemporary);
  Mesh& mesh = triObject->mesh;
  if (!MeshArraysPresent(mesh)) return false;

  // IDs of 4096 and more have no bit in the set; together they count as one more ID, so that
  // a mesh of IDs 0 and 5000 is taken as holding two. For the selection they are out of range.
  int facesBeyondSet = CollectMaterialIds(mesh, presentIds);
  int distinctIds = presentIds.NumberSet() + (facesBeyondSet > 0 ? 1 : 0);
  if (distinctIds < 2) return false;
  if (upperId == lowerId) return false;

  MaterialIdRange range = {lowerId, upperId};
  if (range.highest >= kMaxMaterialIds) range.highest = kMaxMaterialIds - 1;
  // The pass works on tables of its own and leaves the mesh alone, so that a face naming a
  // vertex the mesh does not have stops the operation before anything has changed.
  BorderMarks marks;
  if (FindBorderVertices(mesh.faces, mesh.numFaces, mesh.numVerts, range, marks) !=
      BorderPassResult::kDone)
    return false;
  if (!StoreSelections(mesh, marks)) return false;

  if (!mesh.setNumVertCol(mesh.numVerts, FALSE)) return false;
  // Colour faces that cannot be had are not fatal: the colours are still written.
  if (mesh.setNumVCFaces(mesh.numFaces, FALSE, 0)) CopyFacesToColourFaces(mesh);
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
