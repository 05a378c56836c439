// The application's Import OBJ offers what plughost scene import --up y does: a model from a tool
// that keeps Y up is turned to the host's Z up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/app_menu.h"
#include "app_fixture.h"
#include "mesh_builders.h"
#include "temp_files.h"

TEST_F(AppTest, ImportObjYUpTurnsTheModelToZUp) {
  const std::string obj = folder.Write("tri.obj", "v 0 0 0\nv 1 2 3\nv 4 5 6\nf 1 2 3\n");
  AnswerFileDialog(obj);
  Menu(kCommandFileImportObj);
  AnswerFileDialog(obj);
  Menu(kCommandFileImportObjYUp);
  std::vector<HostNode*> nodes = host.scene.Nodes();
  ASSERT_EQ(nodes.size(), 2u);
  const Mesh& asIs = MeshOf(nodes[0]);
  const Mesh& turned = MeshOf(nodes[1]);
  ASSERT_EQ(turned.numVerts, 3);
  for (int v = 0; v < 3; v++) {
    SCOPED_TRACE(v);
    EXPECT_EQ(turned.verts[v].x, asIs.verts[v].x);
    EXPECT_EQ(turned.verts[v].y, 0.0f - asIs.verts[v].z);
    EXPECT_EQ(turned.verts[v].z, asIs.verts[v].y);
  }
  EXPECT_EQ(turned.verts[2].y, -6.0f);
  HMENU menu = GetMenu(app->MainWindow());
  char label[64] = "";
  GetMenuStringA(menu, kCommandFileImportObjYUp, label, sizeof(label), MF_BYCOMMAND);
  EXPECT_STREQ(label, "Import OBJ, &Y Up...");
}
