// "Select" on editable meshes: which vertices and faces end selected, the colours, the colour
// faces, and what the host is told.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "corvane_fixture.h"
#include "mesh_builders.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {
// The full range of a 32-bit int, as the recorded calls print a validity interval.
const char kForever[] = "interval=-2147483648..2147483647";

// The shown bounds count from 1, while the IDs in `faces` and the expected indices count from 0.
// Shown 2 to 5 therefore means IDs 1 to 4.
struct SelectionCase {
  const char* name;
  int vertexCount;
  std::vector<TestFace> faces;
  int lowerShown, upperShown;
  std::vector<int> selectedVertices;
  std::vector<int> selectedFaces;
};

//   fan around vertex 0:  f0 = (0, 1, 2) ID 0,  f1 = (0, 2, 3) ID 1,  f2 = (0, 3, 4) ID 0,
//                         f3 = (0, 4, 1) ID 2
// Vertex 3 is first used by f1 (ID 1), so f2 is selected although it carries the ID that vertex
// 0 saw first.
// clang-format off
const SelectionCase kSelectionCases[] = {
    {"two triangles", 4, {{0, 1, 2, 0}, {2, 1, 3, 1}}, 1, 100, {1, 2}, {1}},
    {"the same in reverse order", 4, {{2, 1, 3, 1}, {0, 1, 2, 0}}, 1, 100, {1, 2}, {1}},
    {"only ID 1 in range 2..5", 4, {{0, 1, 2, 0}, {2, 1, 3, 1}}, 2, 5, {}, {}},
    {"fan of three IDs", 5, {{0, 1, 2, 0}, {0, 2, 3, 1}, {0, 3, 4, 0}, {0, 4, 1, 2}}, 1, 100,
     {0, 1, 2, 3, 4}, {1, 2, 3}},
    {"ID 150 above the range touches the border", 5,
     {{0, 1, 2, 0}, {2, 1, 3, 1}, {1, 3, 4, 150}}, 1, 100, {1, 2}, {1}},
    {"IDs 0 and 150: only one in range", 4, {{0, 1, 2, 0}, {2, 1, 3, 150}}, 1, 100, {}, {}},
    {"IDs 0 and 5000: only one in range", 4, {{0, 1, 2, 0}, {2, 1, 3, 5000}}, 1, 100, {}, {}},
    {"highest IDs 4095 and 4096", 4, {{0, 1, 2, 4094}, {2, 1, 3, 4095}}, 4095, 4096, {1, 2},
     {1}},
    {"a vertex used by out-of-range faces only", 5, {{0, 1, 2, 0}, {2, 1, 3, 1}, {3, 4, 2, 7}},
     1, 2, {1, 2}, {1}},
};
// clang-format on
}  // namespace

// Each row holds at least two IDs and a range wider than one ID, so the mesh is rewritten even
// where nothing ends selected. No row expects face 0, which was selected beforehand, so a run that
// merely added to the old selection would fail.
TEST_F(CorvaneTest, SelectsWhereInRangeIdsMeet) {
  for (const SelectionCase& row : kSelectionCases) {
    SCOPED_TRACE(row.name);
    // Nodes of earlier rows stay in the scene. Left selected, they would be processed again and
    // push the notification count above 1.
    host.scene.ClearSelection();
    Mesh mesh = MakeMesh(row.vertexCount, row.faces);
    GiveEarlierSelectionAndColors(mesh);
    HostNode* node = AddMeshNode(row.name, mesh);
    OpenPanel();
    SetRange(row.lowerShown, row.upperShown);
    host.recorder.Clear();
    PressSelect();

    const Mesh& result = MeshOf(node);
    EXPECT_EQ(SetBits(result.vertSel), row.selectedVertices);
    EXPECT_EQ(SetBits(result.faceSel), row.selectedFaces);
    // The colour array must have an entry for each vertex before the loop may index it.
    ASSERT_EQ(result.numCVerts, row.vertexCount);
    for (int v = 0; v < row.vertexCount; v++) {
      // The colour is judged by the mesh's own selection, which was compared with the row just
      // above. The earlier (0.25, 0.5, v) colours must be gone from unselected vertices as well,
      // which turn black.
      bool selected = result.vertSel[v] != 0;
      EXPECT_EQ(result.vertCol[v], selected ? kWhite : kBlack) << "vertex " << v;
    }
    EXPECT_EQ(host.recorder.Count("NotifyDependents"), 1);
    EXPECT_EQ(host.recorder.Count("assert1"), 0);
  }
}

// No range is typed, so the default of 1 to 100 applies, and it covers IDs 0 and 1.
TEST_F(CorvaneTest, RewrittenMeshGetsColorFacesNormalsAndTheHostIsTold) {
  HostNode* node = AddMeshNode("pair", TwoTriangles(0, 1));
  OpenPanel();
  host.recorder.Clear();
  PressSelect();

  const Mesh& mesh = MeshOf(node);
  ASSERT_EQ(mesh.getNumVCFaces(), 2);
  // The colour faces repeat the corners of the mesh faces, so colour v belongs to vertex v.
  EXPECT_THAT(mesh.vcFace[0].t, ElementsAre(0u, 1u, 2u));
  EXPECT_THAT(mesh.vcFace[1].t, ElementsAre(2u, 1u, 3u));
  // The order counts as well: normals first, then the four validity updates, and the notification
  // last, when the mesh is complete.
  EXPECT_THAT(
      Calls({"buildNormals", "UpdateValidity", "NotifyDependents"}),
      ElementsAre("buildNormals(faces=2 verts=4)",
                  std::string("UpdateValidity(target=TriObject channel=4 ") + kForever + ")",
                  std::string("UpdateValidity(target=TriObject channel=1 ") + kForever + ")",
                  std::string("UpdateValidity(target=TriObject channel=0 ") + kForever + ")",
                  std::string("UpdateValidity(target=TriObject channel=5 ") + kForever + ")",
                  std::string("NotifyDependents(target=pair ") + kForever +
                      " part=0x30 message=0x50 filter=0xfffffff0 propagate=1 to=null)"));
}

namespace {
// There are no expected values here, because each row ends the same way: the mesh stays as it was.
struct RefusedCase {
  const char* name;
  std::vector<TestFace> faces;
  int lowerShown, upperShown;
};

// IDs 4096 and above have no bit of their own in the set of IDs present; they count as one
// more ID together, so 5000 and 6000 alone are taken as one.
const RefusedCase kRefusedCases[] = {
    {"one material ID", {{0, 1, 2, 3}, {2, 1, 3, 3}}, 1, 100},
    {"both spinners on one ID", {{0, 1, 2, 0}, {2, 1, 3, 1}}, 2, 2},
    {"IDs 5000 and 6000 only", {{0, 1, 2, 5000}, {2, 1, 3, 6000}}, 1, 100},
};
}  // namespace

// The row with 5000 and 6000 differs from "IDs 0 and 5000" in the selection cases. There, ID 0 and
// the shared extra one make two IDs, so the mesh is rewritten with an empty selection; here there
// is just one, and the mesh is left alone.
TEST_F(CorvaneTest, RefusedMeshKeepsItsSelectionsAndColors) {
  for (const RefusedCase& row : kRefusedCases) {
    SCOPED_TRACE(row.name);
    Mesh before = MakeMesh(4, row.faces);
    GiveEarlierSelectionAndColors(before);
    HostNode* node = SelectAlone(row.name, before, row.lowerShown, row.upperShown);
    ExpectUnchanged(before, MeshOf(node));
    // ExpectUnchanged looks at notifications and validity updates, so the normals need a check of
    // their own.
    EXPECT_EQ(host.recorder.Count("buildNormals"), 0);
  }
}

TEST_F(CorvaneTest, EveryNodeOfTheSelectionIsDone) {
  HostNode* first = AddMeshNode("first", TwoTriangles(0, 1));
  // The refused mesh stands between two good ones, so a command that stopped at it would leave
  // `last` undone.
  HostNode* refused = AddMeshNode("refused", TwoTriangles(4, 4));
  HostNode* last = AddMeshNode("last", TwoTriangles(1, 0));
  OpenPanel();
  host.recorder.Clear();
  PressSelect();
  EXPECT_THAT(SetBits(MeshOf(first).vertSel), ElementsAre(1, 2));
  // This mesh was given no earlier selection, so being left alone means an empty one.
  EXPECT_THAT(SetBits(MeshOf(refused).vertSel), IsEmpty());
  EXPECT_THAT(SetBits(MeshOf(last).vertSel), ElementsAre(1, 2));
  EXPECT_THAT(Calls({"NotifyDependents"}),
              ElementsAre(testing::HasSubstr("target=first"), testing::HasSubstr("target=last")));
}
