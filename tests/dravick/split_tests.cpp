// SplitByMtlID and CreateIDNode through the real dravick.dlu: the pieces, their order, names,
// contents and host calls, checked against the plain step-by-step split of split_reference.h.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dravick_fixture.h"
#include "drive/ui_input.h"
#include "hostsdk/standin.h"
#include "mesh_builders.h"
#include "resize_failure.h"
#include "scene/scene_objects.h"
#include "scene/transforms.h"
#include "split_reference.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {
// Nine faces over twelve vertices; vertices 4 and 11 are used by no face. Vertices 0, 3, 5, 9
// and 10 are shared by faces of different IDs, and faces name their vertices out of order.
// Texture faces use their own numbering over 14 texture vertices (0 and 13 unused).
Mesh SharedVerticesMesh(bool textured) {
  // Each entry gives three vertex indices and a material ID, so faces 1, 4 and 7 form the piece of
  // ID 0, faces 0, 3 and 6 that of ID 2, faces 2 and 5 that of ID 5, and face 8 alone that of ID
  // 7. Other tests rely on these nine faces and four pieces, so a change here shifts their
  // expected names and counts.
  Mesh mesh = MakeMesh(12, {{5, 1, 0, 2},
                            {0, 2, 3, 0},
                            {3, 2, 7, 5},
                            {1, 5, 6, 2},
                            {7, 8, 9, 0},
                            {9, 10, 3, 5},
                            {6, 10, 8, 2},
                            {2, 0, 1, 0},
                            {10, 9, 5, 7}});
  // Differing attributes let a piece that carried over the wrong face be told apart by more than
  // its vertices: face 3 gets smoothing bits 0x80000008 and edge flags 3. The edge flags wrap, so
  // face 8 has 0 again like face 0, but its smoothing bits still differ.
  for (int f = 0; f < mesh.numFaces; f++) {
    mesh.faces[f].setSmGroup(1u << f | 0x80000000u);
    mesh.faces[f].setEdgeVisFlags(f % 8);
  }
  // Texture faces run parallel to the faces, one for each in the same order, but their indices are
  // unrelated to the vertex indices. A split that reused its vertex renumbering for them would
  // therefore give wrong texture faces.
  if (textured)
    AddTextureFaces(mesh, 14,
                    {{12, 3, 1},
                     {1, 4, 5},
                     {5, 4, 9},
                     {3, 12, 7},
                     {9, 10, 11},
                     {11, 2, 5},
                     {7, 2, 10},
                     {4, 1, 3},
                     {2, 11, 8}});
  return mesh;
}

// IDs spread over the whole 16-bit range, a few at and past 4096.
const std::vector<MtlID> kSpreadIds = {0, 1, 3, 255, 256, 4095, 4096, 9000, 65535};

// The faces of `mesh` whose material ID is `id`.
std::vector<int> FacesWithId(const Mesh& mesh, int id) {
  std::vector<int> faces;
  for (int f = 0; f < mesh.numFaces; f++)
    if (mesh.getFaceMtlIndex(f) == id) faces.push_back(f);
  return faces;
}

// The walk goes by the length of the selection bits, not by the face count, so it stays in range
// even when the two differ.
std::vector<int> SelectedFaces(const Mesh& mesh) {
  std::vector<int> faces;
  for (int f = 0; f < mesh.faceSel.GetSize(); f++)
    if (mesh.faceSel[f]) faces.push_back(f);
  return faces;
}

}  // namespace

class DravickSplitTest : public DravickTest {
 protected:
  // Pieces are compared by position, so a wrong order fails as surely as wrong contents. `source`
  // should be the caller's own copy of the mesh, since the split may have deleted the node it came
  // from. When the counts differ, the ASSERT returns from this helper only; the calling test goes
  // on.
  void ExpectPiecesMatchReference(const std::vector<HostNode*>& made, const Mesh& source,
                                  const std::string& sourceName) {
    std::vector<ReferencePiece> expected = ReferenceSplit(source, sourceName);
    ASSERT_EQ(made.size(), expected.size());
    for (size_t i = 0; i < made.size(); i++) {
      SCOPED_TRACE(expected[i].name);
      EXPECT_EQ(made[i]->GetName(), expected[i].name);
      ExpectMeshIsPiece(MeshOf(made[i]), expected[i]);
    }
  }
};

TEST_F(DravickSplitTest, PiecesEqualThePlainStepByStepSplit) {
  struct Row {
    const char* name;
    Mesh mesh;
  };
  // The scattered meshes' pieces hold vertex lists of every kind the split orders: with a few
  // IDs, dense and thin pieces marked as the faces are checked; with more, pieces whose marks
  // are read word by word (ManyIds) and thin ones spread over many more vertices than they
  // hold, read through the summary of the words (ThinManyIds). WordEdges has pieces whose
  // highest vertex is the first of a new word of marks, and comes first in its piece.
  const Row rows[] = {
      {"Shared", SharedVerticesMesh(true)},
      {"Untextured", SharedVerticesMesh(false)},
      {"Scattered", ScatteredMesh(200, 600, kSpreadIds)},
      {"Scattered1500", ScatteredMesh(1500, 1200, {2, 7})},
      {"Scattered9000", ScatteredMesh(9000, 4000, {0, 1, 5000})},
      {"WordEdges", MakeMesh(70, {{32, 0, 1, 0}, {64, 33, 40, 1}, {63, 31, 62, 1}})},
      {"Thin60000", ScatteredMesh(60000, 120, {0, 1, 2})},
      {"Thin400000", ScatteredMesh(400000, 3000, {0, 1})},
      {"Thin4200000", ScatteredMesh(4200000, 3000, {3, 4})},
      {"ManyIds", ScatteredMesh(500, 3000, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 4096})},
      {"ThinManyIds", ScatteredMesh(300000, 3000, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 4096})}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A source with a face of ID 4096 or more is kept and stays selected, which can happen in the
    // rows whose ID lists go that high. If the selection were not cleared, the next row would
    // split that source again and get extra pieces.
    host.scene.ClearSelection();
    AddMeshNode(row.name, row.mesh);
    ExpectPiecesMatchReference(Split(), row.mesh, row.name);
  }
  // The reference itself: the first mesh's ID 2 takes vertices 0, 1, 5, 6, 8, 10, in that order.
  std::vector<ReferencePiece> shared = ReferenceSplit(SharedVerticesMesh(true), "Shared");
  // Numbers worked out by hand keep the reference from being checked against nothing but the
  // plug-in. Index 1 is the piece of ID 2. Its third vertex is old vertex 5, at (5, 10, 15), so
  // face (5, 1, 0) now starts with 2. Its texture faces (12, 3, 1), (3, 12, 7) and (7, 2, 10) use
  // 1, 2, 3, 7, 10 and 12, which makes six texture vertices.
  ASSERT_EQ(shared.size(), 4u);
  EXPECT_EQ(shared[1].vertices.size(), 6u);
  EXPECT_EQ(shared[1].vertices[2], Point3(5, 10, 15));
  EXPECT_EQ(shared[1].faces[0].v[0], 2u);
  EXPECT_EQ(shared[1].textureVertices.size(), 6u);
}

TEST_F(DravickSplitTest, OneIdGivesOnePieceOfEveryFaceWithoutTheUnusedVertices) {
  // Vertex 2 is used by neither face. Vertices 0, 1, 3 and 4 close up to 0, 1, 2 and 3 with their
  // order kept, so old vertex 4 at (4, 8, 12) becomes index 3 and the first face starts with 3.
  // The name counts the ID from one, while the faces keep the stored ID 6.
  AddMeshNode("Box01", MakeMesh(5, {{4, 0, 1, 6}, {1, 3, 4, 6}}));
  std::vector<HostNode*> made = Split();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_STREQ(made[0]->GetName(), "Box01_ID_7");
  const Mesh& piece = MeshOf(made[0]);
  ASSERT_EQ(piece.numVerts, 4);
  EXPECT_EQ(piece.verts[3], Point3(4, 8, 12));
  ASSERT_EQ(piece.numFaces, 2);
  EXPECT_EQ(piece.faces[0].v[0], 3u);
  EXPECT_EQ(piece.faces[1].getMatID(), 6);
  EXPECT_EQ(piece.getNumTVFaces(), 0) << "no texture faces in, none out";
  EXPECT_EQ(piece.numTVerts, 0);
}

TEST_F(DravickSplitTest, PiecesComeInAscendingIdOrderWithADebugLineEach) {
  // The IDs first appear as 7, 3, 0, so creation order can match the expected names only if the
  // pieces are sorted by ID. Faces 0 and 3 are apart in the list but share ID 7, and so the third
  // piece has two faces.
  AddMeshNode(
      "Box01",
      MakeMesh(6, {{0, 1, 2, 7}, {1, 2, 3, 3}, {2, 3, 4, 0}, {3, 4, 5, 7}, {0, 4, 5, 5000}}));
  std::vector<HostNode*> made = Split();
  EXPECT_THAT(Names(made), ElementsAre("Box01_ID_1", "Box01_ID_4", "Box01_ID_8"));
  EXPECT_THAT(Calls({"DebugPrint"}),
              ElementsAre("DebugPrint(Num faces: 5\n)", "DebugPrint(Num faces: 5\n)",
                          "DebugPrint(Num faces: 5\n)"))
      << "the total face count, the face of ID 5000 included";
  EXPECT_EQ(MeshOf(made[2]).numFaces, 2);
}

TEST_F(DravickSplitTest, NamesShowTheIdCountedFromOne) {
  struct Row {
    const char* source;
    MtlID id;
    const char* piece;
  };
  // The suffix is added to whatever the source is called: a name that already ends in an ID suffix
  // gets a second one, and an empty name leaves the suffix alone. 4095 is the highest ID that
  // gives a piece, and its name shows 4096.
  const Row rows[] = {{"Box01", 0, "Box01_ID_1"},
                      {"Box01", 11, "Box01_ID_12"},
                      {"Box01_ID_1", 1, "Box01_ID_1_ID_2"},
                      {"Box01", 255, "Box01_ID_256"},
                      {"Box01", 256, "Box01_ID_257"},
                      {"Box01", 4095, "Box01_ID_4096"},
                      {"", 2, "_ID_3"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.piece);
    host.scene.ClearSelection();
    AddMeshNode(row.source, MakeMesh(3, {{0, 1, 2, row.id}}));
    std::vector<HostNode*> made = Split();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_STREQ(made[0]->GetName(), row.piece);
    EXPECT_EQ(MeshOf(made[0]).getFaceMtlIndex(0), row.id);
  }
}

TEST_F(DravickSplitTest, EachPieceTakesTheSourcesTransformMaterialAndOffsetInOrder) {
  HostNode* source = AddMeshNode("Box01", MakeMesh(4, {{0, 1, 2, 1}, {1, 2, 3, 4}}));
  // A quarter turn about z with z doubled, plus a move. Together with the turned and scaled object
  // offset below, no part of the placement is an identity, so a step that was left out or mixed up
  // would show.
  Matrix3 tm(Point3(0, 1, 0), Point3(-1, 0, 0), Point3(0, 0, 2), Point3(10, 20, 30));
  source->PlaceNodeTM(tm);
  source->PlaceMaterial(host.scene.AddMaterial("Brick"));
  source->PlaceObjectOffset(Point3(1, 2, 3), Quat(0, 0, 0.6f, 0.8f),
                            ScaleValue(Point3(2, 2, 2), Quat(0, 0, 0, 1)));
  // A time other than zero shows that the split evaluates the source and reads and sets transforms
  // at the scene's current time: t=160 must appear in each call that takes a time.
  host.scene.time = 160;
  std::vector<HostNode*> made = Split();
  ASSERT_EQ(made.size(), 2u);

  std::vector<std::string> expected = {"EvalWorldState(node=Box01 t=160 evalHidden=1)"};
  // The source is evaluated once, before the first piece, and then each piece runs through the
  // whole list. SetName is logged with the name the host gave the new node, Mesh01 or Mesh02; the
  // calls after it show the piece's name. CenterPivot has to come last, because setting the
  // source's offset after it would undo the offset that holds the geometry in place.
  for (const char* name : {"Box01_ID_2", "Box01_ID_5"}) {
    std::string piece = name;
    std::vector<std::string> calls = {
        "DebugPrint(Num faces: 2\n)",
        "InvalidateGeomCache(faces=1 verts=3)",
        "CreateObjectNode(object=TriObject)",
        "GetNodeTM(node=Box01 t=160)",
        "SetName(node=" + std::string(piece == "Box01_ID_2" ? "Mesh01" : "Mesh02") +
            " name=" + piece + ")",
        "SetNodeTM(node=" + piece + " t=160 tm=" + MatrixText(tm) + ")",
        "SetMtl(node=" + piece + " material=Brick)",
        "SetObjOffsetPos(node=" + piece + " pos=1 2 3)",
        "SetObjOffsetRot(node=" + piece + " rot=0 0 0.6 0.8)",
        "SetObjOffsetScale(node=" + piece + " scale=2 2 2 axes=0 0 0 1)",
        "CenterPivot(node=" + piece + " t=160 moveObject=0)"};
    expected.insert(expected.end(), calls.begin(), calls.end());
  }
  // "assert1" is among the calls filtered for but not among those expected, so the exact match
  // also proves that no assertion was raised.
  EXPECT_THAT(Calls({"EvalWorldState", "DebugPrint", "InvalidateGeomCache", "CreateObjectNode",
                     "GetNodeTM", "SetName", "SetNodeTM", "CenterPivot", "SetMtl",
                     "SetObjOffsetPos", "SetObjOffsetRot", "SetObjOffsetScale", "assert1"}),
              ElementsAreArray(expected));
  EXPECT_EQ(made[0]->GetMtl(), source->GetMtl());
  EXPECT_FALSE(made[0]->Selected()) << "pieces are not selected";
}

// Each piece is drawn where its faces were in the source, whatever the source's transform and
// object offset, with its pivot at the centre of its own box.
TEST_F(DravickSplitTest, APieceStaysWhereItsFacesWereWithItsPivotAtItsCenter) {
  Mesh mesh = SharedVerticesMesh(false);
  HostNode* source = AddMeshNode("Box01", mesh);
  source->PlaceNodeTM(
      Matrix3(Point3(0, 1, 0), Point3(-1, 0, 0), Point3(0, 0, 2), Point3(10, 20, 30)));
  source->PlaceObjectOffset(Point3(1, 2, 3), Quat(0, 0, 0.6f, 0.8f),
                            ScaleValue(Point3(2, 2, 2), Quat(0, 0, 0, 1)));
  std::vector<HostNode*> made = Split();
  std::vector<ReferencePiece> expected = ReferenceSplit(mesh, "Box01");
  ASSERT_EQ(made.size(), expected.size());
  // The object transform takes in both the node's transform and its object offset, so it maps mesh
  // vertices to where they are drawn. The node transform read further down is the pivot alone.
  const Matrix3 sourceTM = source->GetObjectTM(0, nullptr);
  for (size_t i = 0; i < made.size(); i++) {
    SCOPED_TRACE(expected[i].name);
    const Mesh& piece = MeshOf(made[i]);
    const Matrix3 pieceTM = made[i]->GetObjectTM(0, nullptr);
    ASSERT_EQ(piece.numVerts, (int)expected[i].vertices.size());
    Box3 worldBox;
    for (int v = 0; v < piece.numVerts; v++) {
      Point3 where = piece.verts[v] * pieceTM;
      Point3 was = expected[i].vertices[v] * sourceTM;
      EXPECT_NEAR(where.x, was.x, 1e-3f) << "vertex " << v;
      EXPECT_NEAR(where.y, was.y, 1e-3f) << "vertex " << v;
      EXPECT_NEAR(where.z, was.z, 1e-3f) << "vertex " << v;
      // The box is gathered from the vertices in world space. The offset's rotation is about 73.7
      // degrees (half angle with sine 0.6), and at such an angle the centre of a box taken in
      // object axes would in general land somewhere else.
      worldBox += where;
    }
    Point3 pivot = made[i]->GetNodeTM(0, nullptr).GetTrans();
    Point3 center = worldBox.Center();
    EXPECT_NEAR(pivot.x, center.x, 1e-3f);
    EXPECT_NEAR(pivot.y, center.y, 1e-3f);
    EXPECT_NEAR(pivot.z, center.z, 1e-3f);
  }
}

TEST_F(DravickSplitTest, ASourceWithoutMaterialGivesPiecesWithout) {
  AddMeshNode("Box01", MakeMesh(3, {{0, 1, 2, 0}}));
  Split();
  // The call is made with null rather than skipped, so the list of host calls for each piece has
  // the same shape with or without a material.
  EXPECT_THAT(Calls({"SetMtl"}), ElementsAre("SetMtl(node=Box01_ID_1 material=null)"));
}

TEST_F(DravickSplitTest, AMeshWithoutFacesGivesNoPieceAndIsKept) {
  AddMeshNode("Empty", MakeMesh(3, {}));
  EXPECT_TRUE(Split().empty());
  EXPECT_EQ(host.recorder.Count("DebugPrint"), 0);
  EXPECT_THAT(SelectionNames(), ElementsAre("Empty")) << "no piece: the source stays, selected";
}

TEST_F(DravickSplitTest, FacesWithIdsOf4096OrMoreGoIntoNoPiece) {
  // Only the middle face has an ID below 4096. Its vertices 3, 4 and 5 become the whole piece,
  // although vertices 3 and 4 are also used by the last face, which goes nowhere.
  HostNode* mixed =
      AddMeshNode("Mixed", MakeMesh(6, {{0, 1, 2, 4096}, {3, 4, 5, 1}, {0, 3, 4, 65535}}));
  std::vector<HostNode*> made = Split();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_STREQ(made[0]->GetName(), "Mixed_ID_2");
  EXPECT_EQ(MeshOf(made[0]).numFaces, 1);
  EXPECT_EQ(MeshOf(made[0]).numVerts, 3);
  EXPECT_FALSE(mixed->IsDeleted()) << "two of its faces are in no piece: it is kept";
  EXPECT_TRUE(mixed->Selected());

  // Mixed was kept and is still selected, so it has to leave the selection before the next split,
  // which is meant to see High alone.
  host.scene.ClearSelection();
  HostNode* high = AddMeshNode("High", MakeMesh(3, {{0, 1, 2, 4096}, {2, 1, 0, 40000}}));
  MeshOf(high).faceSel.Set(1);
  EXPECT_TRUE(Split().empty());
  EXPECT_EQ(host.recorder.Count("DebugPrint"), 0);
  EXPECT_FALSE(high->IsDeleted()) << "it gave no piece, so it is kept";
  EXPECT_THAT(SelectedFaces(MeshOf(high)), ElementsAre(1)) << "its face selection is untouched";
}

TEST_F(DravickSplitTest, TheSourcesFaceSelectionEndsHoldingTheHighestIdsFaces) {
  // The source must outlive the split for its face selection to be read afterwards.
  ClickControl(page, IDC_KEEP_ORIGINALS);
  Mesh mesh = SharedVerticesMesh(true);
  mesh.setFaceMtlIndex(3, 4200);  // above the ID set: not the highest ID of a piece
  mesh.faceSel.Set(0);
  mesh.faceSel.Set(1);
  HostNode* source = AddMeshNode("Box01", mesh);
  Split();
  // Faces 0 and 1 were selected at the start, and neither may remain: the split uses the source's
  // face selection as it goes and leaves the last piece's faces in it. Here that is face 8 alone,
  // the one face of ID 7. A source that gives no piece keeps its selection instead.
  EXPECT_EQ(SelectedFaces(MeshOf(source)), FacesWithId(mesh, 7));
  EXPECT_EQ(MeshOf(source).faceSel.GetSize(), mesh.numFaces);
}

TEST_F(DravickSplitTest, AnInconsistentMeshMakesNothing) {
  struct Row {
    const char* fault;
    Mesh mesh;
  };
  // The whole mesh is checked before any piece is begun. In the first row the piece of ID 0 would
  // be fine by itself, and in the third the bad face has an ID that gives no piece, yet both
  // meshes are refused. 0xFFFFFFFF reads as -1 when taken as signed, so a signed comparison with
  // the vertex count would let it through.
  Row rows[] = {{"vertex index at the count", MakeMesh(3, {{0, 1, 2, 0}, {1, 2, 3, 1}})},
                {"vertex index far past the count", MakeMesh(3, {{0, 1, 0xFFFFFFFF, 0}})},
                {"bad face with an ID past the set", MakeMesh(3, {{0, 1, 2, 0}, {0, 1, 9, 5000}})},
                {"texture index at the count", MakeMesh(3, {{0, 1, 2, 0}, {2, 1, 0, 1}})},
                {"fewer texture faces than faces", MakeMesh(3, {{0, 1, 2, 0}, {2, 1, 0, 1}})}};
  // The texture faults are added by row position, so these two indices must follow any reordering
  // of the table. The first has index 3 among three texture vertices; the second has one texture
  // face for two faces.
  AddTextureFaces(rows[3].mesh, 3, {{0, 1, 2}, {2, 3, 0}});
  AddTextureFaces(rows[4].mesh, 3, {{0, 1, 2}});
  for (Row& row : rows) {
    SCOPED_TRACE(row.fault);
    host.scene.ClearSelection();
    row.mesh.faceSel.Set(0);
    HostNode* source = AddMeshNode("Bad", row.mesh);
    EXPECT_TRUE(Split().empty());
    EXPECT_EQ(host.recorder.Count("CreateObjectNode"), 0);
    EXPECT_EQ(host.recorder.Count("DebugPrint"), 0);
    EXPECT_EQ(host.recorder.Count("assert1"), 0);
    EXPECT_FALSE(source->IsDeleted());
    EXPECT_THAT(SelectedFaces(MeshOf(source)), ElementsAre(0));
  }
}

TEST_F(DravickSplitTest, AConvertedTemporaryIsDeletedAfterTheLastPiece) {
  Mesh mesh = SharedVerticesMesh(true);
  HostNode* source = host.scene.AddNode(new ProceduralMeshObject(mesh), "Proc");
  host.scene.Select(source);
  // Taken after the source is in the scene but before the split, so the triangle object made by
  // converting the procedural one counts as extra until it is deleted.
  int before = LiveTriObjectCount();
  std::vector<HostNode*> made = Split();
  ExpectPiecesMatchReference(made, mesh, "Proc");
  EXPECT_EQ(LiveTriObjectCount(), before + (int)made.size()) << "only the pieces are left";
  EXPECT_TRUE(source->IsDeleted());
}

TEST_F(DravickSplitTest, APieceWhoseMeshCannotBeHadIsNotMadeAndTheSourceIsKept) {
  const MeshResizeCall calls[] = {MESH_SET_NUM_VERTS, MESH_SET_NUM_FACES, MESH_SET_NUM_TVERTS,
                                  MESH_SET_NUM_TVFACES};
  for (MeshResizeCall call : calls) {
    SCOPED_TRACE("resize call " + std::to_string(call));
    host.scene.ClearSelection();
    HostNode* source = AddMeshNode("Box01", SharedVerticesMesh(true));
    int before = LiveTriObjectCount();
    {
      // The failure lasts for the whole split, so none of the four pieces gets its mesh. The scope
      // ends before the next round builds its source mesh.
      ScopedResizeFailure failure(call);
      EXPECT_TRUE(Split().empty());
    }
    EXPECT_EQ(LiveTriObjectCount(), before) << "the unfinished objects are deleted";
    // Four IDs give four lines, so the line is printed before the piece's mesh is sized, and one
    // failed piece does not stop the split from trying the rest.
    EXPECT_EQ(host.recorder.Count("DebugPrint"), 4);
    EXPECT_FALSE(source->IsDeleted()) << "its faces would be lost";
  }
}

// After a split, every face of every source stands in a kept source or in one of its pieces, and
// no triangle object is left that the scene does not hold.
class DravickNoFaceLostTest : public DravickSplitTest {
 protected:
  // Objects an earlier test may have leaked do not count against this one.
  const int liveBefore = LiveTriObjectCount();

  // `sources` pairs each source's name with its face count. Every object in the scene must be a
  // triangle object for the leak count to hold, and no source may have a name that starts with
  // another source's name followed by "_ID_", or its faces would be counted as that one's pieces.
  void ExpectNoFaceLost(const std::vector<std::pair<std::string, int>>& sources) {
    int sceneObjects = 0;
    for (HostNode* node : host.scene.Nodes())
      if (node->GetObjectRef()) sceneObjects++;
    EXPECT_EQ(LiveTriObjectCount() - liveBefore, sceneObjects) << "no object leaked";
    for (const auto& source : sources) {
      // A kept source still has all its faces, so the pieces beside it need no counting. Once it
      // is gone, its pieces must add up to the full face count.
      HostNode* kept = host.scene.FindNode(source.first);
      if (kept) {
        EXPECT_EQ(MeshOf(kept).numFaces, source.second) << source.first << " kept whole";
        continue;
      }
      int inPieces = 0;
      for (HostNode* node : host.scene.Nodes())
        if (std::string(node->GetName()).rfind(source.first + "_ID_", 0) == 0)
          inPieces += MeshOf(node).numFaces;
      EXPECT_EQ(inPieces, source.second) << source.first << " deleted: its faces are in pieces";
    }
  }
};

TEST_F(DravickNoFaceLostTest, APieceTheHostMakesNoNodeForIsDeletedAndItsSourceKept) {
  HostNode* source = AddMeshNode("Box01", SharedVerticesMesh(true));
  // The second node asked for is that of ID 2, so Box01_ID_3 is the name missing below. Those
  // three faces would exist nowhere if the source were deleted.
  host.ip.FailNodeCreationAt(2);
  std::vector<HostNode*> made = Split();
  EXPECT_THAT(Names(made), ElementsAre("Box01_ID_1", "Box01_ID_6", "Box01_ID_8"));
  EXPECT_FALSE(source->IsDeleted());
  ExpectNoFaceLost({{"Box01", 9}});
}

TEST_F(DravickNoFaceLostTest, OnePieceThatCannotBeSizedLeavesTheOthersWithTheirOwnFaces) {
  const MeshResizeCall calls[] = {MESH_SET_NUM_VERTS, MESH_SET_NUM_FACES, MESH_SET_NUM_TVERTS,
                                  MESH_SET_NUM_TVFACES};
  for (MeshResizeCall call : calls) {
    SCOPED_TRACE("resize call " + std::to_string(call));
    // Box01 is kept in each round. Left in the scene, it and its pieces would be found by name in
    // the next round and mix with the new ones.
    for (HostNode* node : host.scene.Nodes()) node->Delete(0, 1);
    Mesh mesh = SharedVerticesMesh(true);
    HostNode* source = AddMeshNode("Box01", mesh);
    SetMeshResizeFailureAt(call, 2);  // the piece of the second ID, 2
    std::vector<HostNode*> made = Split();
    SetMeshResizeFailureAt(call, 0);
    EXPECT_THAT(Names(made), ElementsAre("Box01_ID_1", "Box01_ID_6", "Box01_ID_8"));
    std::vector<ReferencePiece> expected = ReferenceSplit(mesh, "Box01");
    ASSERT_EQ(expected.size(), 4u);
    ASSERT_EQ(made.size(), 3u);
    // The expected piece at index 1 is passed over. The pieces after the failed one are compared
    // in full, because vertex marks or selected faces left behind by it would show up in them.
    ExpectMeshIsPiece(MeshOf(made[0]), expected[0]);
    ExpectMeshIsPiece(MeshOf(made[1]), expected[2]);
    ExpectMeshIsPiece(MeshOf(made[2]), expected[3]);
    EXPECT_FALSE(source->IsDeleted());
    ExpectNoFaceLost({{"Box01", 9}});
  }
}

TEST_F(DravickNoFaceLostTest, EveryAllocationThatFailsLosesNoFaceAndLeaksNoObject) {
  // Each round makes the next allocation in line fail, so every point of the split that allocates
  // through the SDK is hit once. Two sources are used so that a failure in one is also checked
  // against the faces of the other.
  for (int k = 1;; k++) {
    SCOPED_TRACE("allocation " + std::to_string(k) + " fails");
    for (HostNode* node : host.scene.Nodes()) node->Delete(0, 1);
    host.scene.ClearSelection();
    AddMeshNode("Shared", SharedVerticesMesh(true));
    AddMeshNode("Plain", MakeMesh(4, {{0, 1, 2, 0}, {1, 2, 3, 1}}));
    ArmSdkAllocationFailure(k);
    Split();
    // Read while the failure is still armed. It is then switched off, so that the checks and the
    // next round's meshes are not hit by it.
    bool fired = SdkAllocationFailureFired() != FALSE;
    ArmSdkAllocationFailure(0);
    ExpectNoFaceLost({{"Shared", 9}, {"Plain", 2}});
    if (!fired) break;  // the whole split ran with fewer than k allocations
    // Ends the test if the failure fires in every round, which would otherwise keep the loop going
    // forever.
    ASSERT_LT(k, 10000);
  }
}
