/*
 * Drives the panel as a user would and checks what a press of Select did. OpenPanel stores the
 * page window in `page`, which SetRange and PressSelect act on, so a page has to be open before
 * either is called. SelectAlone chains these steps for one mesh and returns its node, whose mesh
 * ExpectUnchanged can then compare with the one passed in.
 */
#include "corvane_fixture.h"

#include <gmock/gmock.h>

#include "drive/ui_input.h"
#include "hostsdk/object.h"
#include "mesh_builders.h"

void CorvaneTest::SetUp() { LoadBuildPlugins(); }

void CorvaneTest::ExpectUnchanged(const Mesh& before, const Mesh& after) const {
  EXPECT_EQ(after.vertSel, before.vertSel);
  EXPECT_EQ(after.faceSel, before.faceSel);
  // Stops here on a wrong count, since the loop below indexes four colours.
  ASSERT_EQ(after.numCVerts, 4);
  for (int v = 0; v < 4; v++) EXPECT_EQ(after.vertCol[v], before.vertCol[v]);
  EXPECT_EQ(after.getNumVCFaces(), 0);
  EXPECT_THAT(ChangeCalls(), ::testing::IsEmpty());
}

HostNode* CorvaneTest::SelectAlone(const std::string& name, const Mesh& mesh, int lowerShown,
                                   int upperShown) {
  host.scene.ClearSelection();
  HostNode* node = AddMeshNode(name, mesh);
  OpenPanel();
  SetRange(lowerShown, upperShown);
  // Opening the page and typing leave calls in the record too.
  host.recorder.Clear();
  PressSelect();
  return node;
}

HWND CorvaneTest::OpenPanel() {
  page = OpenPage("corvane");
  return page;
}

void CorvaneTest::SetRange(int lowerShown, int upperShown) {
  TypeIntoEdit(page, IDC_LOWER_ID_EDIT, std::to_string(lowerShown));
  TypeIntoEdit(page, IDC_UPPER_ID_EDIT, std::to_string(upperShown));
}

void CorvaneTest::PressSelect() { ClickControl(page, IDC_SELECT); }

std::vector<std::string> CorvaneTest::ChangeCalls() const {
  return Calls({"NotifyDependents", "UpdateValidity"});
}

std::vector<int> SetBits(const BitArray& bits) {
  std::vector<int> indices;
  for (int i = 0; i < bits.GetSize(); i++)
    if (bits[i]) indices.push_back(i);
  return indices;
}

Mesh TwoTriangles(MtlID idOfFace0, MtlID idOfFace1) {
  return MakeMesh(4, {{0, 1, 2, idOfFace0}, {2, 1, 3, idOfFace1}});
}

void GiveEarlierSelectionAndColors(Mesh& mesh) {
  mesh.vertSel.Set(0);
  mesh.faceSel.Set(0);
  mesh.setNumVertCol(mesh.numVerts);
  // Vertex 3 gets (0.25, 0.5, 3), which is neither white nor black, so a repaint shows.
  for (int v = 0; v < mesh.numVerts; v++) mesh.vertCol[v] = Point3(0.25f, 0.5f, (float)v);
}
