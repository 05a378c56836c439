// SplitByMtlID and CreateIDNode: "Split Objects" makes one piece node per material ID of a node's
// mesh.
#include <cstdio>
#include <cstring>

#include "dravick_split_plan.h"
#include "dravick_utility.h"
#include "hostsdk/debug.h"
#include "hostsdk/table.h"
#include "node_mesh.h"

namespace {
// "Box01" and material ID 11 give "Box01_ID_12": the ID as the user counts it, from 1. False
// when memory for the name cannot be had.
bool PieceName(const char* sourceName, int materialId, CStr& name) {
  char suffix[24];
  snprintf(suffix, sizeof(suffix), "_ID_%d", materialId + 1);
  name = sourceName;
  name += suffix;
  return name.Length() == (int)(strlen(sourceName ? sourceName : "") + strlen(suffix));
}

// Sizes a new, empty mesh for the piece. False when one of its arrays cannot be had.
bool SizePieceMesh(const DravickPieceSize& piece, Mesh& mesh) {
  if (!mesh.setNumVerts(piece.vertexCount, FALSE, TRUE)) return false;
  if (!mesh.setNumFaces(piece.faceCount, FALSE, TRUE)) return false;
  if (piece.textureVertexCount == 0) return true;
  if (!mesh.setNumTVerts(piece.textureVertexCount, FALSE)) return false;
  return mesh.setNumTVFaces(piece.faceCount, FALSE, 0) != FALSE;
}

// The pieces' new triangle objects, sized by the plan, until they are handed to the scene. An
// object that is not handed over is deleted with the table.
class DravickPieceObjects {
 public:
  ~DravickPieceObjects() {
    for (int i = 0; i < objects.Count(); i++)
      if (objects[i]) objects[i]->DeleteThis();
  }

  // One object per piece; a piece whose mesh arrays cannot be had gets none. False when the
  // tables themselves cannot be had.
  bool Make(const DravickSplitPlan& plan) {
    int count = plan.PieceCount();
    if (!objects.SetCount(count) || !arrays.SetCount(count)) return false;
    for (int i = 0; i < count; i++) {
      TriObject* object = CreateNewTriObject();
      if (object && !SizePieceMesh(plan.PieceSize(i), object->mesh)) {
        object->DeleteThis();
        object = nullptr;
      }
      objects[i] = object;
      if (!object) continue;  // the table's zeroed entry: a piece that is not made
      Mesh& mesh = object->mesh;
      arrays[i] = {mesh.faces, mesh.verts, mesh.tvFace, mesh.tVerts};
    }
    return true;
  }
  const DravickSplitPlan::Piece* Arrays() { return arrays.Count() > 0 ? arrays.Addr(0) : nullptr; }
  // Hands over piece i's object (null when it has none).
  TriObject* Take(int i) {
    TriObject* object = objects[i];
    objects[i] = nullptr;
    return object;
  }

 private:
  Tab<TriObject*> objects;
  Tab<DravickSplitPlan::Piece> arrays;
};

// Leaves the mesh's face selection holding exactly the faces of one piece.
void SelectPieceFaces(Mesh& mesh, const DravickSplitPlan& plan, int piece) {
  BitArray& selection = mesh.faceSel;
  if (selection.GetSize() != mesh.numFaces && !selection.SetSize(mesh.numFaces)) return;
  selection.ClearAll();
  const int* faces = plan.PieceFaces(piece);
  int faceCount = plan.PieceSize(piece).faceCount;
  for (int k = 0; k < faceCount; k++) selection.Set(faces[k]);
}
}  // namespace

DravickSplitResult DravickUtility::SplitByMtlID(INode* node) {
  // A temporary that the conversion made goes once the node's last piece is made.
  NodeTriObject nodeObject(node, hostInterface->GetTime());
  TriObject* triObject = nodeObject.Get();
  if (!triObject) return DravickSplitResult::kNotAMesh;
  Mesh& mesh = triObject->mesh;

  DravickSplitPlan::Source source;
  if (!DravickSourceOf(mesh, source)) return DravickSplitResult::kInconsistentMesh;
  DravickSplitPlan plan;
  switch (plan.Build(source)) {
    case DravickPlanResult::kOk: break;
    case DravickPlanResult::kInconsistentMesh: return DravickSplitResult::kInconsistentMesh;
    case DravickPlanResult::kOutOfMemory: return DravickSplitResult::kOutOfMemory;
  }
  if (mesh.numFaces == 0) return DravickSplitResult::kNoFaces;
  DravickPieceObjects pieces;
  if (!pieces.Make(plan)) return DravickSplitResult::kOutOfMemory;
  plan.FillPieces(source, pieces.Arrays());
  bool everyPieceMade = true;
  for (int i = 0; i < plan.PieceCount(); i++) {
    // The source's whole face count, once per piece, not the piece's own; deliberate (pinned by
    // DravickSplitTest.PiecesComeInAscendingIdOrderWithADebugLineEach).
    DebugPrint("Num faces: %d\n", mesh.getNumFaces());
    if (!CreateIDNode(node, pieces.Take(i), plan.PieceSize(i).materialId)) everyPieceMade = false;
  }
  // The face selection is where the pieces' faces would be marked one ID after the other; it is
  // left as the last ID leaves it, holding the faces of the highest ID.
  if (plan.PieceCount() > 0) SelectPieceFaces(mesh, plan, plan.PieceCount() - 1);
  if (!everyPieceMade || plan.FacesInNoPiece() > 0 || plan.PieceCount() == 0)
    return DravickSplitResult::kFacesLeftOut;
  return DravickSplitResult::kOk;
}

BOOL DravickUtility::CreateIDNode(INode* node, TriObject* piece, int id) {
  if (!piece) return FALSE;
  CStr name;
  if (!PieceName(node->GetName(), id, name)) {
    piece->DeleteThis();
    return FALSE;
  }
  piece->mesh.InvalidateGeomCache();
  INode* pieceNode = hostInterface->CreateObjectNode(piece);
  // Without a node the scene has not taken the object.
  if (!pieceNode) {
    piece->DeleteThis();
    return FALSE;
  }
  Matrix3 sourceTM = node->GetNodeTM(hostInterface->GetTime(), nullptr);
  pieceNode->SetName(name);
  pieceNode->SetNodeTM(hostInterface->GetTime(), sourceTM);
  pieceNode->SetMtl(node->GetMtl());
  pieceNode->SetObjOffsetPos(node->GetObjOffsetPos());
  pieceNode->SetObjOffsetRot(node->GetObjOffsetRot());
  pieceNode->SetObjOffsetScale(node->GetObjOffsetScale());
  // The pivot goes to the piece's centre last: it moves the pivot and makes up for it in the
  // object offset, so that the piece stays where its faces were. Centred before the source's
  // offset is put back, the piece would be displaced by as much as the pivot moved
  // (DravickSplitTest.APieceStaysWhereItsFacesWereWithItsPivotAtItsCenter).
  pieceNode->CenterPivot(hostInterface->GetTime(), FALSE);
  return TRUE;
}
