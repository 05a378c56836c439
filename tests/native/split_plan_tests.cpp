// dravick's split plan on the SDK's own mesh, built natively under the sanitizers: its pieces
// against the plain step-by-step split, and the inconsistent meshes it refuses.
#include <gtest/gtest.h>

#include <vector>

#include "dravick_split_plan.h"
#include "hostsdk/mesh.h"
#include "mesh_builders.h"
#include "split_reference.h"

namespace {
typedef DravickSplitPlan Plan;

// The plug-in's own reading of the mesh, which must take it.
Plan::Source SourceOf(const Mesh& mesh) {
  Plan::Source source = {};
  EXPECT_TRUE(DravickSourceOf(mesh, source));
  return source;
}

// The mesh with one texture vertex per vertex and texture faces that name the faces' own corners,
// as most modellers write them: the plan shares the faces' vertex lists for them. With
// `oddFace` >= 0, that one texture face names other corners, and nothing may be shared.
Mesh WithTextureFacesOnTheCorners(Mesh mesh, int oddFace = -1) {
  std::vector<TVFace> textureFaces;
  for (int f = 0; f < mesh.numFaces; f++)
    textureFaces.push_back(TVFace(mesh.faces[f].v[0], mesh.faces[f].v[1], mesh.faces[f].v[2]));
  if (oddFace >= 0) {
    TVFace& odd = textureFaces[oddFace];
    odd = TVFace(odd.t[1], odd.t[2], odd.t[0]);
  }
  AddTextureFaces(mesh, mesh.numVerts, textureFaces);
  for (int t = 0; t < mesh.numTVerts; t++) mesh.tVerts[t] = Point3(t * 0.25f, 1.0f - t * 0.5f, 0);
  return mesh;
}
// The mesh's faces given IDs in runs, one {ID, length} after the other, as a modeller's faces come.
Mesh InRuns(Mesh mesh, const std::vector<std::pair<MtlID, int>>& runs) {
  int f = 0;
  for (const auto& run : runs)
    for (int k = 0; k < run.second && f < mesh.numFaces; k++) mesh.faces[f++].setMatID(run.first);
  EXPECT_EQ(f, mesh.numFaces);
  return mesh;
}

// The texture face `face` names another texture vertex at its last corner only.
Mesh WithTheLastTextureCornerMoved(Mesh mesh, int face) {
  DWORD& corner = mesh.tvFace[face].t[2];
  corner = (corner + 1) % (DWORD)mesh.numTVerts;
  return mesh;
}

Mesh WithoutTextures(Mesh mesh) {
  mesh.setNumTVFaces(0);
  mesh.setNumTVerts(0);
  return mesh;
}
}  // namespace

TEST(SplitPlan, PiecesEqualThePlainSplit) {
  const std::vector<MtlID> fewIds = {0, 3, 4095, 4096};  // marked as the faces are checked
  const std::vector<MtlID> manyIds = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 4096};  // as each is prepared
  // Runs longer than the walk takes at once, and short ones between them.
  const std::vector<std::pair<MtlID, int>> runs = {{3, 1300}, {0, 2}, {3, 1},  {4096, 600},
                                                   {0, 700},  {9, 1}, {0, 396}};
  std::vector<std::pair<MtlID, int>> manyRuns;
  for (MtlID id = 0; id < 10; id++) manyRuns.push_back({id, 300});
  const Mesh meshes[] = {
      InRuns(ScatteredMesh(2000, 3000, {0}), runs),
      WithoutTextures(InRuns(ScatteredMesh(2000, 3000, {0}), runs)),
      WithTheLastTextureCornerMoved(
          WithTextureFacesOnTheCorners(InRuns(ScatteredMesh(2000, 3000, {0}), runs)), 100),
      WithTextureFacesOnTheCorners(InRuns(ScatteredMesh(2000, 3000, {0}), manyRuns)),
      WithTextureFacesOnTheCorners(InRuns(ScatteredMesh(2000, 3000, {0}), runs)),
      WithTextureFacesOnTheCorners(InRuns(ScatteredMesh(2000, 3000, {0}), runs), 1900),
      ScatteredMesh(200, 600, {0, 1, 3, 255, 4095, 4096, 65535}),
      ScatteredMesh(1500, 1200, {2, 7}),
      ScatteredMesh(9000, 4000, {0, 1, 5000}),
      ScatteredMesh(300, 500, manyIds),
      MakeMesh(4, {{0, 1, 2, 0}, {2, 1, 3, 1}}),
      WithTextureFacesOnTheCorners(ScatteredMesh(300, 500, fewIds)),
      WithTextureFacesOnTheCorners(ScatteredMesh(300, 500, manyIds)),
      WithTextureFacesOnTheCorners(ScatteredMesh(300, 500, fewIds), 7),
      WithTextureFacesOnTheCorners(ScatteredMesh(300, 500, manyIds), 499)};
  for (const Mesh& mesh : meshes) {
    std::vector<ReferencePiece> expected = ReferenceSplit(mesh, "n");
    Plan plan;
    Plan::Source source = SourceOf(mesh);
    ASSERT_EQ(plan.Build(source), DravickPlanResult::kOk);
    ASSERT_EQ(plan.PieceCount(), (int)expected.size());
    std::vector<Mesh> pieces(plan.PieceCount());
    std::vector<Face*> faces(plan.PieceCount());
    std::vector<TVFace*> textureFaces(plan.PieceCount());
    for (int i = 0; i < plan.PieceCount(); i++) {
      EXPECT_EQ(plan.PieceMaterialId(i), expected[i].materialId);
      ASSERT_TRUE(pieces[i].setNumFaces(plan.PieceFaceCount(i)));
      if (plan.HasTextureFaces()) ASSERT_TRUE(pieces[i].setNumTVFaces(plan.PieceFaceCount(i)));
      faces[i] = pieces[i].faces;
      textureFaces[i] = pieces[i].tvFace;
    }
    BitArray lastPieceFaces(mesh.numFaces);
    plan.RouteFaces(faces.data(), textureFaces.data(), &lastPieceFaces);
    for (int f = 0; f < mesh.numFaces; f++)
      EXPECT_EQ(lastPieceFaces[f] != 0, mesh.faces[f].getMatID() == expected.back().materialId);
    for (int i = 0; i < plan.PieceCount(); i++) {
      Plan::Piece arrays = {pieces[i].faces, nullptr, pieces[i].tvFace, nullptr};
      DravickPieceSize size;
      ASSERT_TRUE(plan.PreparePiece(i, arrays, size));
      EXPECT_EQ(size.materialId, expected[i].materialId);
      ASSERT_TRUE(pieces[i].setNumVerts(size.vertexCount));
      if (size.textureVertexCount > 0) ASSERT_TRUE(pieces[i].setNumTVerts(size.textureVertexCount));
      arrays.positions = pieces[i].verts;
      arrays.textureVertices = pieces[i].tVerts;
      plan.FillPiece(i, arrays);
    }
    for (int i = 0; i < plan.PieceCount(); i++) ExpectMeshIsPiece(pieces[i], expected[i]);
  }
}

TEST(SplitPlan, RefusesInconsistentMeshes) {
  Mesh cornerAtCount = MakeMesh(3, {{0, 1, 2, 0}, {1, 2, 3, 1}});
  Mesh cornerBeyondTheSet = MakeMesh(3, {{0, 1, 2, 0}, {0, 1, 9, 5000}});
  Mesh textureAtCount = MakeMesh(3, {{0, 1, 2, 0}, {2, 1, 0, 1}});
  AddTextureFaces(textureAtCount, 3, {{0, 1, 2}, {2, 3, 0}});
  // Texture faces on the faces' corners, which the texture vertices do not all reach.
  Mesh textureOnTheCornersAtCount = MakeMesh(4, {{0, 1, 2, 0}, {2, 1, 3, 0}});
  AddTextureFaces(textureOnTheCornersAtCount, 3, {{0, 1, 2}, {2, 1, 3}});
  for (const Mesh* mesh :
       {&cornerAtCount, &cornerBeyondTheSet, &textureAtCount, &textureOnTheCornersAtCount}) {
    Plan plan;
    EXPECT_EQ(plan.Build(SourceOf(*mesh)), DravickPlanResult::kInconsistentMesh);
  }
  Plan plan;
  Plan::Source negative = SourceOf(cornerAtCount);
  negative.vertexCount = -1;
  EXPECT_EQ(plan.Build(negative), DravickPlanResult::kInconsistentMesh);
  Plan::Source missing = SourceOf(cornerAtCount);
  missing.faces = nullptr;
  EXPECT_EQ(plan.Build(missing), DravickPlanResult::kInconsistentMesh);

  Mesh fewerTextureFaces = MakeMesh(3, {{0, 1, 2, 0}, {2, 1, 0, 1}});
  AddTextureFaces(fewerTextureFaces, 3, {{0, 1, 2}});
  Plan::Source untouched = negative;
  EXPECT_FALSE(DravickSourceOf(fewerTextureFaces, untouched));
  EXPECT_EQ(untouched.vertexCount, -1);
}
