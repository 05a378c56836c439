// TriObjectFromNode and its holder: a node's object as a triangle mesh, and who owns it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host_test.h"
#include "hostsdk/standin.h"
#include "mesh_builders.h"
#include "node_mesh.h"
#include "scene/scene_objects.h"

using ::testing::ElementsAre;

class TriObjectFromNodeTest : public HostTest {};

TEST_F(TriObjectFromNodeTest, AMeshIsReturnedItself) {
  HostNode* node = AddMeshNode("Mesh", MakeMesh(3, {{0, 1, 2, 0}}));
  // Starts at neither 0 nor 1, so the check below proves that the function writes the flag even
  // when it makes no temporary.
  int isTemporary = 7;
  TriObject* tri = TriObjectFromNode(node, 160, isTemporary);
  EXPECT_EQ(tri, node->GetObjectRef());
  EXPECT_EQ(isTemporary, 0);
  EXPECT_THAT(Calls({"EvalWorldState"}),
              ElementsAre("EvalWorldState(node=Mesh t=160 evalHidden=1)"));
}

// The caller owns a temporary and must delete it; the holder does so at the end of its scope. The
// face's material index 6 must survive the conversion.
TEST_F(TriObjectFromNodeTest, AConvertibleObjectGivesANewTemporary) {
  HostNode* node = host.scene.AddNode(new ProceduralMeshObject(MakeMesh(3, {{0, 1, 2, 6}})), "Box");
  int before = LiveTriObjectCount();
  int isTemporary = 0;
  TriObject* tri = TriObjectFromNode(node, 0, isTemporary);
  ASSERT_NE(tri, nullptr);
  EXPECT_NE(static_cast<Object*>(tri), node->GetObjectRef());
  EXPECT_EQ(isTemporary, 1);
  EXPECT_EQ(tri->mesh.getFaceMtlIndex(0), 6);
  // Deleted before the holder makes its own, or the count inside the block would be before + 2.
  tri->DeleteThis();
  {
    NodeTriObject holder(node, 0);
    ASSERT_NE(holder.Get(), nullptr);
    EXPECT_TRUE(holder.IsTemporary());
    EXPECT_EQ(LiveTriObjectCount(), before + 1);
  }
  EXPECT_EQ(LiveTriObjectCount(), before) << "the holder deletes the temporary";
}

// A null node is handled like an object without a mesh form: the result is null, with no temporary
// to delete.
TEST_F(TriObjectFromNodeTest, AnObjectThatCannotBecomeAMeshGivesNull) {
  HostNode* node = host.scene.AddNode(new LightObject, "Light");
  int isTemporary = 7;
  EXPECT_EQ(TriObjectFromNode(node, 0, isTemporary), nullptr);
  EXPECT_EQ(isTemporary, 0);
  EXPECT_EQ(TriObjectFromNode(nullptr, 0, isTemporary), nullptr);
}

// The holder deletes only what is marked temporary. Deleting here would leave the node pointing at
// a destroyed object, so the count of live objects must not change.
TEST_F(TriObjectFromNodeTest, TheSceneKeepsItsOwnObject) {
  HostNode* node = AddMeshNode("Mesh", MakeMesh(3, {{0, 1, 2, 0}}));
  int before = LiveTriObjectCount();
  {
    NodeTriObject holder(node, 0);
    EXPECT_EQ(holder.Get(), node->GetObjectRef());
    EXPECT_FALSE(holder.IsTemporary());
  }
  EXPECT_EQ(LiveTriObjectCount(), before) << "the scene's own object stays";
}
