// The host's OBJ reader and writer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "mesh_builders.h"
#include "obj_file.h"
#include "temp_files.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Face numbers in the text count from 1 and mesh indices from 0, and a face line with more than
// three corners becomes a fan around its first corner. "f 1 2 3 4" gives the triangles 0,1,2 and
// 0,2,3, so the four face lines make five mesh faces.
TEST(ObjFile, ReadsVerticesFansAndMaterialsInOrderOfFirstUse) {
  TempFolder folder;
  std::string path = folder.Write("quad.obj",
                                  "# a quad, then a triangle of another material\n"
                                  "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 2 2 2\n"
                                  "f 1 2 3 4\n"
                                  "usemtl red\n"
                                  "f 2 5 3\n"
                                  "usemtl blue\n"
                                  "f -1 -2 -3\n"
                                  "usemtl red\n"
                                  "f 1 2 5\n");
  ObjMesh obj;
  std::string error;
  ASSERT_TRUE(ReadObjFile(path, obj, error)) << error;
  const Mesh& mesh = obj.mesh;
  EXPECT_EQ(mesh.numVerts, 5);
  EXPECT_EQ(mesh.verts[4], Point3(2.0f, 2.0f, 2.0f));
  ASSERT_EQ(mesh.numFaces, 5);
  EXPECT_THAT(std::vector<DWORD>(mesh.faces[0].v, mesh.faces[0].v + 3), ElementsAre(0, 1, 2));
  EXPECT_THAT(std::vector<DWORD>(mesh.faces[1].v, mesh.faces[1].v + 3), ElementsAre(0, 2, 3));
  // Negative numbers count back from the last vertex read: with five vertices, -1 is index 4, -2
  // is 3 and -3 is 2.
  EXPECT_THAT(std::vector<DWORD>(mesh.faces[3].v, mesh.faces[3].v + 3), ElementsAre(4, 3, 2));
  std::vector<int> ids;
  for (int f = 0; f < mesh.numFaces; f++) ids.push_back(mesh.getFaceMtlIndex(f));
  // Faces before the first usemtl take id 0, whose name is empty. Red then gets 1 and blue 2, and
  // the second "usemtl red" finds id 1 again instead of adding a name.
  EXPECT_THAT(ids, ElementsAre(0, 0, 1, 2, 1));
  EXPECT_THAT(obj.materialNames, ElementsAre("", "red", "blue"));
  EXPECT_EQ(mesh.tvFace, nullptr) << "no face names texture vertices";
}

TEST(ObjFile, TextureFacesOnlyWhenEveryFaceHasThem) {
  TempFolder folder;
  const char* vertices = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n";
  ObjMesh textured, partly;
  std::string error;
  ASSERT_TRUE(ReadObjFile(folder.Write("t.obj", std::string(vertices) + "f 1/3 2/2 3/1\n"),
                          textured, error)) << error;
  ASSERT_NE(textured.mesh.tvFace, nullptr);
  EXPECT_EQ(textured.mesh.numTVerts, 3);
  // The first corner is "1/3": vertex 1 with texture vertex 3, stored as index 2.
  EXPECT_EQ(textured.mesh.tvFace[0].t[0], 2u);
  EXPECT_EQ(textured.mesh.tVerts[1], Point3(1.0f, 0.0f, 0.0f));
  ASSERT_TRUE(ReadObjFile(folder.Write("p.obj", std::string(vertices) + "f 1/1 2/2 3/3\nf 1 2 3\n"),
                          partly, error)) << error;
  // One face without texture corners drops the texture data of the whole mesh. The read still
  // succeeds, but the three vt lines leave no texture vertices behind.
  EXPECT_EQ(partly.mesh.tvFace, nullptr);
  EXPECT_EQ(partly.mesh.numTVerts, 0);
}

TEST(ObjFile, RefusesIndicesThatNameNothing) {
  TempFolder folder;
  struct Row {
    const char* text;
    const char* reason;
  };
  // A face may name only vertices already read, which is why the fourth row counts 0 vertices
  // although three follow. Zero names nothing, and -4 reaches back past the first of three. The
  // message counts faces from 1.
  const Row rows[] = {
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n", "face 1 names vertex 9, but the file has 3 vertices"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 -4\n", "face 1 names vertex -4"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 0\n", "names vertex 0"},
      {"f 1 2 3\nv 0 0 0\nv 1 0 0\nv 0 1 0\n", "face 1 names vertex 1, but the file has 0"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/2 3/1\n", "face 1 names texture vertex 2"},
      {"v 0 0 0\nv 1 0 0\nf 1 2\n", "face 1 has fewer than three corners"},
  };
  for (const Row& row : rows) {
    ObjMesh obj;
    std::string error;
    EXPECT_FALSE(ReadObjFile(folder.Write("bad.obj", row.text), obj, error)) << row.text;
    EXPECT_THAT(error, HasSubstr(row.reason)) << row.text;
  }
  ObjMesh obj;
  std::string error;
  EXPECT_FALSE(ReadObjFile(folder.File("missing.obj"), obj, error));
  EXPECT_THAT(error, HasSubstr("cannot open"));
}

TEST(ObjFile, WritesWhatItReadsWithColoursAndTextureFaces) {
  TempFolder folder;
  Mesh mesh = MakeMesh(3, {{0, 1, 2, 1}});
  AddTextureFaces(mesh, 2, {TVFace(1, 0, 1)});
  // Only vertex 1 is given a colour; the other two are expected in the file as 0 0 0 after their
  // positions.
  mesh.setNumVertCol(3);
  mesh.vertCol[1] = Point3(1.0f, 1.0f, 1.0f);
  ObjWriteOptions options;
  options.vertexColours = true;
  std::string error;
  std::string path = folder.File("out.obj");
  ASSERT_TRUE(WriteObjFile(path, mesh, options, error)) << error;
  EXPECT_EQ(ReadTextFile(path),
            "v 0 0 0 0 0 0\nv 1 2 3 1 1 1\nv 2 4 6 0 0 0\n"
            "vt 0 0 0\nvt 1 0.5 0\n"
            "f 1/2 2/1 3/2\n");
  // Corner 5 lies outside a mesh of two vertices, so the writer must check indices too and fail
  // instead of writing the face.
  Mesh broken = MakeMesh(2, {{0, 1, 5, 0}});
  EXPECT_FALSE(WriteObjFile(folder.File("broken.obj"), broken, ObjWriteOptions(), error));
}
