// The host's OBJ files: the SDK mesh read from a file and written back, bit for bit.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "files/file_names.h"
#include "formats/obj_file.h"
#include "mesh_builders.h"
#include "resize_failure.h"
#include "temp_files.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {
// Takes meshes through OBJ text in both directions: hand-written files are read and their faces,
// materials and texture corners checked, and built meshes are written and compared as text or read
// back. The file counts indices from 1 and the mesh from 0, so expected numbers differ by one
// between the two sides. Failures come back as a false result with a message in problem that names
// the path. Corners turns a face into a vector so that matchers can compare its three indices at
// once.
std::vector<DWORD> Corners(const Face& face) { return std::vector<DWORD>(face.v, face.v + 3); }

// Comparing bytes tells -0 from 0, which == on floats would treat as equal.
bool SameBits(const Point3& a, const Point3& b) { return memcmp(&a, &b, sizeof(Point3)) == 0; }

// A point of three random finite floats of any size, sign and kind (subnormals too).
Point3 RandomPoint(std::mt19937& random) {
  float xyz[3];
  for (float& value : xyz) {
    // Bits are drawn, not values, so tiny and huge numbers are as likely as ordinary ones. One
    // pattern in 256 is an infinity or a NaN and is drawn again, since the writer refuses those.
    do {
      uint32_t bits = random();
      memcpy(&value, &bits, sizeof(value));
    } while (!std::isfinite(value));
  }
  return Point3(xyz[0], xyz[1], xyz[2]);
}
}  // namespace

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
  std::string problem;
  ASSERT_TRUE(ReadObjFile(path, obj, problem)) << problem;
  const Mesh& mesh = obj.mesh;
  EXPECT_EQ(mesh.numVerts, 5);
  EXPECT_EQ(mesh.verts[4], Point3(2.0f, 2.0f, 2.0f));
  // The quad gives two triangles and the three other faces one each.
  ASSERT_EQ(mesh.numFaces, 5);
  EXPECT_THAT(Corners(mesh.faces[0]), ElementsAre(0, 1, 2));
  // A polygon is fanned from its first corner: 1 2 3 4 becomes (0, 1, 2) and (0, 2, 3).
  EXPECT_THAT(Corners(mesh.faces[1]), ElementsAre(0, 2, 3));
  // Negative indices count back from the latest vertex: with five read, -1 is index 4 and -3 is
  // index 2.
  EXPECT_THAT(Corners(mesh.faces[3]), ElementsAre(4, 3, 2));
  std::vector<int> ids;
  for (int f = 0; f < mesh.numFaces; f++) ids.push_back(mesh.getFaceMtlIndex(f));
  // Faces before the first usemtl take ID 0 under an empty name; red is then 1 and blue 2, and the
  // second usemtl red finds ID 1 again.
  EXPECT_THAT(ids, ElementsAre(0, 0, 1, 2, 1));
  // The edge from corner 2 to corner 0 is the quad's inner diagonal, and it is visible too.
  EXPECT_EQ(mesh.faces[0].getEdgeVisFlags(), EDGE_ALL);
  EXPECT_THAT(obj.materialNames, ElementsAre("", "red", "blue"));
  EXPECT_EQ(mesh.tvFace, nullptr) << "no face names texture vertices";
}

TEST(ObjFile, TextureFacesOnlyWhenEveryFaceHasThem) {
  TempFolder folder;
  const char* vertices = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n";
  ObjMesh textured, partly;
  std::string problem;
  ASSERT_TRUE(ReadObjFile(folder.Write("t.obj", std::string(vertices) + "f 1/3 2/2 3/1\n"),
                          textured, problem))
      << problem;
  ASSERT_NE(textured.mesh.tvFace, nullptr);
  EXPECT_EQ(textured.mesh.numTVerts, 3);
  // The corner 1/3 names the third texture vertex, index 2. Its order differs from the vertex
  // order, so mixing up the two numbers would show.
  EXPECT_EQ(textured.mesh.tvFace[0].t[0], 2u);
  // The line gives two coordinates; the third is filled with 0.
  EXPECT_EQ(textured.mesh.tVerts[1], Point3(1.0f, 0.0f, 0.0f));
  ASSERT_TRUE(ReadObjFile(folder.Write("p.obj", std::string(vertices) + "f 1/1 2/2 3/3\nf 1 2 3\n"),
                          partly, problem))
      << problem;
  // One plain face is enough to drop the texture of the whole mesh, including the texture vertices
  // already read.
  EXPECT_EQ(partly.mesh.tvFace, nullptr);
  EXPECT_EQ(partly.mesh.numTVerts, 0);
}

TEST(ObjFile, RefusalsNameTheFileAndTheLine) {
  TempFolder folder;
  struct Row {
    const char* name;
    std::string text;
    std::string message;  // after the path
  };
  const Row rows[] = {
      {"index.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n",
       ": line 4: the face names vertex 9, but only 3 vertices come before it"},
      {"nan.obj", "v 0 nan 0\n", ": line 1: the coordinate nan is not a finite float"},
  };
  for (const Row& row : rows) {
    std::string path = folder.Write(row.name, row.text);
    ObjMesh obj;
    std::string problem;
    EXPECT_FALSE(ReadObjFile(path, obj, problem)) << row.name;
    EXPECT_EQ(problem, path + row.message);
  }
  ObjMesh obj;
  std::string problem;
  // With no faces there is no line to blame, so the message has only the path.
  std::string empty = folder.Write("empty.obj", "");
  EXPECT_FALSE(ReadObjFile(empty, obj, problem));
  EXPECT_EQ(problem, "no faces in " + empty);
  EXPECT_FALSE(ReadObjFile(folder.File("missing.obj"), obj, problem));
  EXPECT_EQ(problem, "cannot open " + folder.File("missing.obj") + ": " +
                         SystemReason(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(ReadObjFile(folder.Path(), obj, problem)) << "a folder is no file";
  // Only the start is checked, which leaves open whether opening or reading the folder fails.
  EXPECT_THAT(problem, StartsWith("cannot "));
}

TEST(ObjFile, AMeshWithoutRoomInMemoryIsTooLarge) {
  TempFolder folder;
  std::string path = folder.Write("quads.obj",
                                  "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\n"
                                  "f 1 2 4 3\nf 1 2 3\n");
  // Vertices and faces are sized by separate calls, and either one can fail.
  const MeshResizeCall calls[] = {MESH_SET_NUM_VERTS, MESH_SET_NUM_FACES};
  for (MeshResizeCall call : calls) {
    ScopedResizeFailure failure(call);
    ObjMesh obj;
    std::string problem;
    EXPECT_FALSE(ReadObjFile(path, obj, problem));
    // The quad counts as two triangles, so the text holds 3 faces. The number is the same when the
    // vertices are what fails, so it must be known before the mesh is sized.
    EXPECT_EQ(problem, path + ": too large for memory (3 faces)");
    EXPECT_EQ(obj.mesh.numFaces, 0);
  }
}

TEST(ObjFile, WritesColorsAndTextureFacesInShortestForm) {
  TempFolder folder;
  Mesh mesh = MakeMesh({Point3(0.1f, -0.0f, 1e-7f), Point3(1, 2, 3), Point3(123456.79f, 1e20f, 0)},
                       {{0, 1, 2, 1}});
  // The texture face (1, 0, 1) comes out as the second numbers of 1/2 2/1 3/2.
  AddTextureFaces(mesh, 2, {TVFace(1, 0, 1)});
  mesh.setNumVertCol(3);
  mesh.vertCol[1] = Point3(1.0f, 1.0f, 1.0f);
  ObjWriteOptions options;
  options.vertexColors = true;
  std::string problem;
  std::string path = folder.File("out.obj");
  ASSERT_TRUE(WriteObjFile(path, mesh, options, problem)) << problem;
  // Colours follow the coordinates on the v line. The sign of -0 is kept, and each number has just
  // the digits needed to read the same float back. No usemtl line appears because writeMaterials
  // was not set.
  EXPECT_EQ(ReadTextFile(path),
            "v 0.1 -0 1e-07 0 0 0\nv 1 2 3 1 1 1\nv 123456.79 1e+20 0 0 0 0\n"
            "vt 0 0 0\nvt 1 0.5 0\n"
            "f 1/2 2/1 3/2\n");
}

TEST(ObjFile, WritesUsemtlLinesWhereTheIdChanges) {
  TempFolder folder;
  Mesh mesh = MakeMesh(3, {{0, 1, 2, 0}, {0, 1, 2, 0}, {0, 1, 2, 2}, {0, 1, 2, 0}});
  ObjWriteOptions options;
  options.writeMaterials = true;
  // ID 2 has an empty name and is written as id3, its number counted from 1.
  options.materialNames = {"red", "", ""};
  std::string problem;
  std::string path = folder.File("out.obj");
  ASSERT_TRUE(WriteObjFile(path, mesh, options, problem)) << problem;
  // The second face repeats ID 0 and gets no line of its own; going back to ID 0 after ID 2 needs
  // usemtl red again.
  EXPECT_THAT(ReadTextFile(path), HasSubstr("usemtl red\nf 1 2 3\nf 1 2 3\nusemtl id3\nf 1 2 3\n"
                                            "usemtl red\nf 1 2 3\n"));
}

TEST(ObjFile, WrittenMeshesReadBackBitForBit) {
  TempFolder folder;
  std::mt19937 random(3);
  std::vector<Point3> points;
  for (int i = 0; i < 3000; i++) points.push_back(RandomPoint(random));
  std::vector<TestFace> faces;
  // Material IDs go 0, 1, 2, 3 in the order of the faces. The reader numbers materials by first
  // use, so IDs in another order would come back changed. A face may name one vertex twice, and
  // must survive that as well.
  for (int f = 0; f < 2000; f++)
    faces.push_back({(DWORD)(random() % 3000), (DWORD)(random() % 3000), (DWORD)(random() % 3000),
                     (MtlID)(f / 500)});
  Mesh mesh = MakeMesh(points, faces);
  mesh.setNumTVerts(1000);
  for (int i = 0; i < 1000; i++) mesh.tVerts[i] = RandomPoint(random);
  // Each face needs a texture face, or the reader would drop the texture.
  mesh.setNumTVFaces(mesh.numFaces);
  // The order in which the three arguments are drawn is up to the compiler; that does no harm, as
  // the file is compared with this mesh and not with fixed numbers.
  for (int f = 0; f < mesh.numFaces; f++)
    mesh.tvFace[f] = TVFace(random() % 1000, random() % 1000, random() % 1000);
  ObjWriteOptions options;
  options.writeMaterials = true;
  std::string problem;
  std::string path = folder.File("random.obj");
  ASSERT_TRUE(WriteObjFile(path, mesh, options, problem)) << problem;
  ObjMesh back;
  ASSERT_TRUE(ReadObjFile(path, back, problem)) << problem;
  // The counts are asserted first because the loops below index the mesh read back by the counts
  // of the original.
  ASSERT_EQ(back.mesh.numVerts, mesh.numVerts);
  ASSERT_EQ(back.mesh.numTVerts, mesh.numTVerts);
  ASSERT_EQ(back.mesh.numFaces, mesh.numFaces);
  for (int i = 0; i < mesh.numVerts; i++)
    ASSERT_TRUE(SameBits(back.mesh.verts[i], mesh.verts[i])) << i;
  for (int i = 0; i < mesh.numTVerts; i++)
    ASSERT_TRUE(SameBits(back.mesh.tVerts[i], mesh.tVerts[i])) << i;
  for (int f = 0; f < mesh.numFaces; f++) {
    ASSERT_EQ(Corners(back.mesh.faces[f]), Corners(mesh.faces[f])) << f;
    ASSERT_EQ(back.mesh.getFaceMtlIndex(f), mesh.getFaceMtlIndex(f)) << f;
    ASSERT_EQ(memcmp(back.mesh.tvFace[f].t, mesh.tvFace[f].t, sizeof(TVFace)), 0) << f;
  }
}

TEST(ObjFile, AMeshThatCannotBeReadBackIsNotWritten) {
  TempFolder folder;
  const float infinity = std::numeric_limits<float>::infinity();
  struct Row {
    Mesh mesh;
    const char* message;
  };
  // The reader refuses an index past the end, an infinity and a NaN, so a file with any of them
  // would be lost on reading.
  Row rows[] = {
      {MakeMesh(2, {{0, 1, 5, 0}}), "face 0 names vertex 5, but the mesh has 2 vertices"},
      {MakeMesh({Point3(0, 0, 0), Point3(infinity, 0, 0), Point3(0, 1, 0)}, {{0, 1, 2, 0}}),
       "the mesh holds a coordinate that is not a finite number"},
      {MakeMesh({Point3(0, 0, 0), Point3(0, std::nanf(""), 0), Point3(0, 1, 0)}, {{0, 1, 2, 0}}),
       "the mesh holds a coordinate that is not a finite number"},
  };
  // This texture face is valid, so the bad vertex index is still what must be reported.
  AddTextureFaces(rows[0].mesh, 1, {TVFace(0, 0, 0)});
  for (Row& row : rows) {
    std::string path = folder.File("broken.obj");
    std::string problem;
    EXPECT_FALSE(WriteObjFile(path, row.mesh, ObjWriteOptions(), problem));
    EXPECT_EQ(problem, path + ": " + row.message);
    // The mesh is checked before the file is created, so a refusal leaves not even an empty file.
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << "nothing written";
  }
  Mesh badTexture = MakeMesh(3, {{0, 1, 2, 0}});
  // With two texture vertices the last index is 1, so 2 is the first one past the end.
  AddTextureFaces(badTexture, 2, {TVFace(0, 1, 2)});
  std::string problem;
  EXPECT_FALSE(WriteObjFile(folder.File("t.obj"), badTexture, ObjWriteOptions(), problem));
  EXPECT_THAT(problem,
              HasSubstr("face 0 names texture vertex 2, but the mesh has 2 texture vertices"));
  EXPECT_FALSE(WriteObjFile(folder.File("no\\such\\folder.obj"), MakeMesh(3, {{0, 1, 2, 0}}),
                            ObjWriteOptions(), problem));
  EXPECT_EQ(problem, "cannot write " + folder.File("no\\such\\folder.obj") + ": " +
                         SystemReason(ERROR_PATH_NOT_FOUND));
}
