// SplitByMtlID and CreateIDNode: one piece node per material ID of a node's mesh.
#include <string>

#include "dravick_utility.h"
#include "hostsdk/debug.h"
#include "material_split.h"
#include "node_mesh.h"

namespace {
// "Box01" and material ID 11 give "Box01_ID_12": the ID as the user counts it, from 1.
std::string PieceName(const char* sourceName, int materialId) {
  std::string name = sourceName ? sourceName : "";
  return name + "_ID_" + std::to_string(materialId + 1);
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
  bool Make(DravickSplitPlan& plan) {
    int count = plan.PieceCount();
    if (!objects.SetCount(count) || !meshes.SetCount(count)) return false;
    for (int i = 0; i < count; i++) {
      TriObject* object = CreateNewTriObject();
      if (object && !SizePieceMesh(plan.PieceSize(i), object->mesh)) {
        object->DeleteThis();
        object = nullptr;
      }
      objects[i] = object;
      meshes[i] = object ? &object->mesh : nullptr;
    }
    return true;
  }
  Mesh* const* Meshes() { return meshes.Addr(0); }
  // Hands over piece i's object (null when it has none).
  TriObject* Take(int i) {
    TriObject* object = objects[i];
    objects[i] = nullptr;
    return object;
  }

 private:
  Tab<TriObject*> objects;
  Tab<Mesh*> meshes;
};

// Leaves the mesh's face selection holding exactly the faces of one piece.
void SelectPieceFaces(Mesh& mesh, DravickSplitPlan& plan, int piece) {
  BitArray& selection = mesh.faceSel;
  if (selection.GetSize() != mesh.numFaces && !selection.SetSize(mesh.numFaces)) return;
  selection.ClearAll();
  const int* faces = plan.PieceFaces(piece);
  int faceCount = plan.PieceSize(piece).faceCount;
  for (int k = 0; k < faceCount; k++) selection.Set(faces[k]);
}
}  // namespace

BOOL DravickUtility::SplitByMtlID(INode* node) {
  int isTemporary = 0;
  TriObject* triObject = TriObjectFromNode(node, hostInterface->GetTime(), isTemporary);
  if (!triObject) return FALSE;
  // A temporary that the conversion made goes once the node's last piece is made.
  TemporaryTriObject temporary(triObject, isTemporary);
  Mesh& mesh = triObject->mesh;

  DravickSplitPlan plan;
  if (plan.Build(mesh) != DravickSplitPlan::kPlanned) return FALSE;
  DravickPieceObjects pieces;
  if (!pieces.Make(plan)) return FALSE;
  plan.FillPieces(mesh, pieces.Meshes());
  BOOL everyPieceMade = TRUE;
  for (int i = 0; i < plan.PieceCount(); i++) {
    DebugPrint("Num faces: %d\n", mesh.getNumFaces());
    if (!CreateIDNode(node, pieces.Take(i), plan.PieceSize(i).materialId)) everyPieceMade = FALSE;
  }
  // The face selection is where the pieces' faces would be marked one ID after the other; it is
  // left as the last ID leaves it, holding the faces of the highest ID.
  if (plan.PieceCount() > 0) SelectPieceFaces(mesh, plan, plan.PieceCount() - 1);
  return everyPieceMade;
}

BOOL DravickUtility::CreateIDNode(INode* node, TriObject* piece, int id) {
  if (!piece) return FALSE;
  piece->mesh.InvalidateGeomCache();
  // From here on the scene owns the object.
  INode* pieceNode = hostInterface->CreateObjectNode(piece);
  if (!pieceNode) return FALSE;
  piecesMade++;
  Matrix3 sourceTM = node->GetNodeTM(hostInterface->GetTime(), nullptr);
  pieceNode->SetName(PieceName(node->GetName(), id).c_str());
  pieceNode->SetNodeTM(hostInterface->GetTime(), sourceTM);
  pieceNode->CenterPivot(hostInterface->GetTime(), FALSE);
  pieceNode->SetMtl(node->GetMtl());
  pieceNode->SetObjOffsetPos(node->GetObjOffsetPos());
  pieceNode->SetObjOffsetRot(node->GetObjOffsetRot());
  pieceNode->SetObjOffsetScale(node->GetObjOffsetScale());
  return TRUE;
}
