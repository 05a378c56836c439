/*
 * Fixture helpers that open pages, add mesh nodes and load plug-ins in the host, reporting what
 * goes wrong as test failures.
 */
#include "host_test.h"

#include "scene/scene_objects.h"

void HostTest::LoadBuildPlugins() {
  bool allLoaded = host.LoadPlugins();
  // The refusals are reported first, because a failing ASSERT_TRUE returns at once.
  for (const RefusedPlugin& refused : host.plugins.Refused())
    ADD_FAILURE() << refused.fileName << " refused: " << refused.problem;
  ASSERT_TRUE(allLoaded);
}

// The cast is unchecked, so the node's object must be a TriObject.
Mesh& MeshOf(HostNode* node) { return static_cast<TriObject*>(node->GetObjectRef())->mesh; }

HWND HostTest::OpenPage(const std::string& stem) {
  EXPECT_NE(host.OpenUtility(stem), nullptr) << stem << " opens";
  HWND page = host.UtilityPage();
  EXPECT_NE(page, nullptr) << stem << " has a page";
  return page;
}

HostNode* HostTest::AddMeshNode(const std::string& name, const Mesh& mesh, bool select) {
  HostNode* node = host.scene.AddNode(NewEditableMesh(mesh), name);
  if (select) host.scene.Select(node);
  return node;
}
