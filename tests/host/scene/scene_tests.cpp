// Scene nodes: selection, deletion, the new nodes of CreateObjectNode, pivots.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host_test.h"
#include "hostsdk/standin.h"
#include "mesh_builders.h"
#include "scene/scene_objects.h"

using ::testing::ElementsAre;

// Adds nodes to the host's scene and checks what selection, deletion, conversion and pivot changes
// do to them and to the objects they hold. Some calls go through the host's interface and some
// straight to the scene, and both must agree on the same nodes. Object lifetimes are followed by
// comparing the count of live mesh objects before and after a step.
class SceneTest : public HostTest {};

TEST_F(SceneTest, DeleteTakesTheNodeOutOfSceneAndSelection) {
  HostNode* a = AddMeshNode("A", MakeMesh(3, {{0, 1, 2, 0}}));
  HostNode* b = AddMeshNode("B", MakeMesh(3, {{0, 1, 2, 0}}));
  // AddMeshNode has left both nodes selected, in the order they were added; valid indices run from
  // 0 to 1.
  EXPECT_EQ(host.ip.GetSelNodeCount(), 2);
  EXPECT_EQ(host.ip.GetSelNode(1), b);
  EXPECT_EQ(host.ip.GetSelNode(2), nullptr);
  EXPECT_EQ(a->Delete(host.ip.GetTime(), 1), 1);
  EXPECT_EQ(host.ip.GetSelNodeCount(), 1);
  EXPECT_EQ(host.ip.GetSelNode(0), b);
  EXPECT_THAT(host.scene.Nodes(), ElementsAre(b));
  // The pointer is used again after the deletion, so the node's memory has to outlive its place in
  // the scene.
  EXPECT_EQ(a->Delete(0, 1), 0) << "a deleted node stays safe to call";
  EXPECT_EQ(a->Selected(), 0);
}

TEST_F(SceneTest, DeletingANodeReleasesItsObject) {
  int before = LiveTriObjectCount();
  HostNode* node = AddMeshNode("A", MakeMesh(3, {{0, 1, 2, 0}}));
  EXPECT_EQ(LiveTriObjectCount(), before + 1);
  node->Delete(0, 1);
  EXPECT_EQ(LiveTriObjectCount(), before);
}

TEST_F(SceneTest, ObjectsEvaluateAndConvertAsTheirKindSays) {
  HostNode* mesh = AddMeshNode("Mesh", MakeMesh(3, {{0, 1, 2, 0}}));
  HostNode* procedural =
      host.scene.AddNode(new ProceduralMeshObject(MakeMesh(3, {{0, 1, 2, 4}})), "Box");
  HostNode* light = host.scene.AddNode(new LightObject, "Light");
  Object* meshObject = mesh->EvalWorldState(0, TRUE).obj;
  // An editable mesh is already of the wanted type and comes back as itself, so the caller must
  // not delete the result.
  EXPECT_EQ(meshObject->ConvertToType(0, triObjectClassID), meshObject);
  Object* boxObject = procedural->EvalWorldState(0, TRUE).obj;
  int before = LiveTriObjectCount();
  Object* converted = boxObject->ConvertToType(0, triObjectClassID);
  ASSERT_NE(converted, boxObject);
  EXPECT_EQ(static_cast<TriObject*>(converted)->mesh.getFaceMtlIndex(0), 4);
  EXPECT_EQ(LiveTriObjectCount(), before + 1);
  // The converted mesh is a separate object owned by the caller. The ASSERT_NE above matters here:
  // were both pointers equal, this would delete the node's own object.
  converted->DeleteThis();
  EXPECT_EQ(light->EvalWorldState(0, TRUE).obj->CanConvertToType(triObjectClassID), 0);
}

TEST_F(SceneTest, CreateObjectNodeNamesTheNodeAfterItsObject) {
  INode* node = host.ip.CreateObjectNode(CreateNewTriObject());
  ASSERT_NE(node, nullptr);
  EXPECT_STREQ(node->GetName(), "Mesh01");
  EXPECT_EQ(node->Selected(), 0);
  EXPECT_EQ(host.ip.CreateObjectNode(nullptr), nullptr);
}

TEST_F(SceneTest, CenterPivotMovesThePivotAndKeepsTheObjectInPlace) {
  HostNode* node = AddMeshNode(
      "Offset", MakeMesh({Point3(10, 0, 0), Point3(12, 0, 0), Point3(10, 4, 0)}, {{0, 1, 2, 0}}));
  Matrix3 tm;
  tm.SetRow(0, Point3(0, 1, 0));
  tm.SetRow(1, Point3(-1, 0, 0));
  tm.SetTrans(Point3(100, 0, 0));
  node->PlaceNodeTM(tm);
  Point3 cornerBefore = Point3(12, 0, 0) * node->GetObjectTM(0, nullptr);
  node->CenterPivot(0, FALSE);
  Point3 cornerAfter = Point3(12, 0, 0) * node->GetObjectTM(0, nullptr);
  EXPECT_NEAR(cornerAfter.x, cornerBefore.x, 1e-4);
  EXPECT_NEAR(cornerAfter.y, cornerBefore.y, 1e-4);
  Point3 pivot = node->GetNodeTM(0, nullptr).GetTrans();
  // The box spans x 10 to 12 and y 0 to 4, so its centre is (11, 2, 0); the quarter turn and the
  // shift by 100 take that to (98, 11, 0).
  Point3 centerInWorld = Point3(11, 2, 0) * tm;
  EXPECT_NEAR(pivot.x, centerInWorld.x, 1e-4);
  EXPECT_NEAR(pivot.y, centerInWorld.y, 1e-4);
}
