#include "host_test.h"

#include "scene_objects.h"

void HostTest::LoadBuildPlugins() {
  bool allLoaded = host.LoadPlugins();
  for (const RefusedPlugin& refused : host.plugins.Refused())
    ADD_FAILURE() << refused.fileName << " refused: " << refused.reason;
  ASSERT_TRUE(allLoaded);
}

HostNode* HostTest::AddMeshNode(const std::string& name, const Mesh& mesh, bool select) {
  HostNode* node = host.scene.AddNode(NewEditableMesh(mesh), name);
  if (select) host.scene.Select(node);
  return node;
}
