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

// Sizes a new, empty mesh's faces (and texture faces) for the piece. False when one of its
// arrays cannot be had.
bool SizePieceFaces(int faceCount, bool textured, Mesh& mesh) {
  if (!mesh.setNumFaces(faceCount, FALSE, TRUE)) return false;
  return !textured || mesh.setNumTVFaces(faceCount, FALSE, 0);
}

// Then its vertices (and texture vertices).
bool SizePieceVertices(const DravickPieceSize& piece, Mesh& mesh) {
  if (!mesh.setNumVerts(piece.vertexCount, FALSE, TRUE)) return false;
  return piece.textureVertexCount == 0 || mesh.setNumTVerts(piece.textureVertexCount, FALSE);
}

// The pieces' new triangle objects until they are handed to the scene. An object that is not
// handed over is deleted with the table. They are all made before the first is handed over:
// the host's nodes, made in between, would leave the heap cut into small holes when the pieces
// go.
class DravickPieceObjects {
 public:
  ~DravickPieceObjects() {
    for (int i = 0; i < objects.Count(); i++)
      if (objects[i]) objects[i]->DeleteThis();
  }

  // One object per piece, null for a piece that cannot be made for want of memory; `source`'s
  // face selection is left holding the last piece's faces. False, with nothing made and the
  // selection as it was, when the tables themselves cannot be had.
  bool Make(DravickSplitPlan& plan, Mesh& source) {
    const int count = plan.PieceCount();
    if (count == 0) return true;
    if (!objects.SetCount(count) || !faces.SetCount(count) || !textureFaces.SetCount(count))
      return false;
    for (int i = 0; i < count; i++) {
      TriObject* object = CreateNewTriObject();
      if (object && !SizePieceFaces(plan.PieceFaceCount(i), plan.HasTextureFaces(), object->mesh)) {
        object->DeleteThis();
        object = nullptr;
      }
      objects[i] = object;
      faces[i] = object ? object->mesh.faces : nullptr;
      textureFaces[i] = object ? object->mesh.tvFace : nullptr;
    }
    // The face selection is where the pieces' faces would be marked one ID after the other; it
    // is left as the last ID leaves it, holding the faces of the highest ID.
    BitArray* selection = &source.faceSel;
    if (selection->GetSize() != source.numFaces && !selection->SetSize(source.numFaces))
      selection = nullptr;
    if (selection) selection->ClearAll();
    plan.RouteFaces(faces.Addr(0), textureFaces.Addr(0), selection);
    // Each piece's vertices are worked out and filled while its own records are in the cache.
    for (int i = 0; i < count; i++) {
      if (!objects[i]) continue;
      Mesh& mesh = objects[i]->mesh;
      DravickSplitPlan::Piece arrays = {mesh.faces, nullptr, mesh.tvFace, nullptr};
      DravickPieceSize size;
      if (!plan.PreparePiece(i, arrays, size) || !SizePieceVertices(size, mesh)) {
        objects[i]->DeleteThis();
        objects[i] = nullptr;
        continue;
      }
      arrays.positions = mesh.verts;
      arrays.textureVertices = mesh.tVerts;
      plan.FillPiece(i, arrays);
    }
    return true;
  }
  // Hands over piece i's object (null when it has none).
  TriObject* Take(int i) {
    TriObject* object = objects[i];
    objects[i] = nullptr;
    return object;
  }

 private:
  Tab<TriObject*> objects;
  Tab<Face*> faces;
  Tab<TVFace*> textureFaces;
};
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
  if (!pieces.Make(plan, mesh)) return DravickSplitResult::kOutOfMemory;
  bool everyPieceMade = true;
  for (int i = 0; i < plan.PieceCount(); i++) {
    // The source's whole face count, once per piece, not the piece's own; deliberate (pinned by
    // DravickSplitTest.PiecesComeInAscendingIdOrderWithADebugLineEach).
    DebugPrint("Num faces: %d\n", mesh.getNumFaces());
    if (!CreateIDNode(node, pieces.Take(i), plan.PieceMaterialId(i))) everyPieceMade = false;
  }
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
