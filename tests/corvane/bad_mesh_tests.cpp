// "Select" on meshes it must not rewrite or that it does not own: bad vertex indices, failing
// resize calls, objects that are not editable meshes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "corvane_fixture.h"
#include "hostsdk/standin.h"
#include "mesh_builders.h"
#include "resize_failure.h"
#include "scene/scene_objects.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {
// Each face is written as its three vertex indices followed by its material ID.
struct BadIndexCase {
  const char* name;
  std::vector<TestFace> faces;  // on 4 vertices
};

// Four vertices allow the indices 0 to 3, so 4 is the first one too many. 0xFFFFFFFF would turn
// into -1 if it were taken as a signed number and then pass a check for the upper limit alone. In
// the last row the first two faces are valid and carry two IDs; the bad index sits in a face whose
// ID 200 lies outside the range, and the mesh must still be refused.
const BadIndexCase kBadIndexCases[] = {
    {"in-range face names vertex 4", {{0, 1, 2, 0}, {2, 1, 4, 1}}},
    {"first face names a huge vertex", {{0xFFFFFFFF, 1, 2, 0}, {2, 1, 3, 1}}},
    {"out-of-range face names vertex 9", {{0, 1, 2, 0}, {2, 1, 3, 1}, {1, 9, 3, 200}}},
};
}  // namespace

TEST_F(CorvaneTest, FaceNamingAMissingVertexLeavesTheMeshAlone) {
  for (const BadIndexCase& row : kBadIndexCases) {
    SCOPED_TRACE(row.name);
    Mesh before = MakeMesh(4, row.faces);
    // Gives the mesh something to lose: clearing the old selection or colors before the indices
    // are checked would show up in ExpectUnchanged.
    GiveEarlierSelectionAndColors(before);
    HostNode* node = SelectAlone(row.name, before);
    ExpectUnchanged(before, MeshOf(node));
    EXPECT_EQ(host.recorder.Count("assert1"), 0);
  }
}

TEST_F(CorvaneTest, WhenVertexColorsCannotBeHadOnlyTheSelectionsChange) {
  Mesh before = TwoTriangles(0, 1);
  GiveEarlierSelectionAndColors(before);
  HostNode* node = AddMeshNode("pair", before);
  OpenPanel();
  // Set up only after the mesh is built and the panel is open, so that the failure meets the
  // resize made by "Select" and not the preparation.
  ScopedResizeFailure failure(MESH_SET_NUM_VERTCOL);
  host.recorder.Clear();
  PressSelect();

  const Mesh& after = MeshOf(node);
  EXPECT_THAT(SetBits(after.vertSel), ElementsAre(1, 2));
  EXPECT_THAT(SetBits(after.faceSel), ElementsAre(1));
  // The old colors stay, and the missing change calls below show that dependents are not told,
  // even though the selections are new.
  for (int v = 0; v < 4; v++) EXPECT_EQ(after.vertCol[v], before.vertCol[v]);
  EXPECT_THAT(ChangeCalls(), IsEmpty());
}

TEST_F(CorvaneTest, WhenColorFacesCannotBeHadTheColorsAreStillWritten) {
  HostNode* node = AddMeshNode("pair", TwoTriangles(0, 1));
  OpenPanel();
  ScopedResizeFailure failure(MESH_SET_NUM_VCFACES);
  host.recorder.Clear();
  PressSelect();

  const Mesh& after = MeshOf(node);
  // Unlike a failure to get the vertex colors, this one does not end the work: the selected
  // vertices 1 and 2 turn white, the others black, and the dependents are notified once.
  EXPECT_EQ(after.getNumVCFaces(), 0);
  ASSERT_EQ(after.numCVerts, 4);
  EXPECT_THAT(std::vector<Point3>(after.vertCol, after.vertCol + 4),
              ElementsAre(kBlack, kWhite, kWhite, kBlack));
  EXPECT_EQ(host.recorder.Count("UpdateValidity"), 4);
  EXPECT_EQ(host.recorder.Count("NotifyDependents"), 1);
}

TEST_F(CorvaneTest, ConvertedTemporaryIsWorkedOnAndDeleted) {
  struct Row {
    const char* name;
    Mesh mesh;
    bool notified;
  };
  const Row rows[] = {{"two IDs", TwoTriangles(0, 1), true},
                      {"one ID", TwoTriangles(2, 2), false},
                      {"bad index", MakeMesh(3, {{0, 1, 2, 0}, {2, 1, 3, 1}}), false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Drops the node of the previous row, which "Select" would otherwise work on again.
    host.scene.ClearSelection();
    auto* procedural = new ProceduralMeshObject(row.mesh);
    HostNode* node = host.scene.AddNode(procedural, row.name);
    host.scene.Select(node);
    OpenPanel();
    // Taken just before the press, so that an equal count afterwards means the temporary was
    // deleted on every path: after a full run, with a single ID and with a bad index.
    int liveBefore = LiveTriObjectCount();
    host.recorder.Clear();
    PressSelect();

    EXPECT_EQ(LiveTriObjectCount(), liveBefore);
    EXPECT_EQ(host.recorder.Count("NotifyDependents"), row.notified ? 1 : 0);
    // The node keeps its procedural object, and that object's own mesh gets neither selection nor
    // colors; the results went into the temporary only.
    EXPECT_EQ(node->GetObjectRef(), procedural);
    EXPECT_THAT(SetBits(procedural->mesh.vertSel), IsEmpty());
    EXPECT_EQ(procedural->mesh.numCVerts, 0);
  }
}

TEST_F(CorvaneTest, ObjectThatIsNoMeshIsPassedOver) {
  HostNode* light = host.scene.AddNode(new LightObject, "light");
  host.scene.Select(light);
  HostNode* mesh = AddMeshNode("pair", TwoTriangles(0, 1));
  OpenPanel();
  host.recorder.Clear();
  PressSelect();
  // The light comes first and is evaluated, but gets no notification, and the loop still goes on
  // to the mesh behind it.
  EXPECT_THAT(
      Calls({"EvalWorldState", "NotifyDependents"}),
      ElementsAre(HasSubstr("node=light"), HasSubstr("node=pair"), HasSubstr("target=pair")));
  EXPECT_THAT(SetBits(MeshOf(mesh).vertSel), ElementsAre(1, 2));
}
