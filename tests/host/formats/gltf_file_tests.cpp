// glTF files as the host writes and reads them: meshes split at their seams and grouped by
// material ID, colours, texture coordinates and helper fields read back exactly, transforms, the
// three triangle modes, and files whose indices, accessors or URIs are not sound refused.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "formats/gltf_file.h"
#include "gltf_exports.h"
#include "mesh_builders.h"
#include "temp_files.h"

using nlohmann::json;
using ::testing::HasSubstr;

namespace {
// Four triangles of four material IDs, out of ID order, over five vertices:
//
//   3-----2
//   | \ 1 | \      face 0: 0 1 2, ID 3    face 1: 0 2 3, ID 0
//   | 0 \ |  \     face 2: 1 4 2, ID 2    face 3: 0 1 3, ID 1 (a second layer)
//   0-----1---4
//
// Vertex 1 has texture vertex 1 in faces 0 and 3 but texture vertex 4 in face 2, so it is split
// in two; every other vertex keeps one texture and one colour vertex.
Mesh SeamedMesh() {
  // Each face is three vertex numbers followed by its material ID.
  Mesh mesh = MakeMesh(
      {Point3(0, 0, 0), Point3(1, 0, 0), Point3(1, 1, 0), Point3(0, 1, 0), Point3(2, 0, 0)},
      {{0, 1, 2, 3}, {0, 2, 3, 0}, {1, 4, 2, 2}, {0, 1, 3, 1}});
  mesh.setNumTVerts(5);
  const float uv[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.25f, 0.75f}};
  for (int t = 0; t < 5; t++) mesh.tVerts[t] = Point3(uv[t][0], uv[t][1], 0);
  mesh.setNumTVFaces(4);
  // Face 2 has vertices 1 4 2 but texture vertices 4 1 2. The pairs used are therefore 0/0, 1/1,
  // 2/2, 3/3, 1/4 and 4/1: six vertices in a file that keeps one texture coordinate for each.
  const TVFace textureFaces[4] = {{0, 1, 2}, {0, 2, 3}, {4, 1, 2}, {0, 1, 3}};
  for (int f = 0; f < 4; f++) mesh.tvFace[f] = textureFaces[f];
  mesh.setNumVertCol(5);
  // Quarters and eighths are exact in a float, so the tests can compare colours for equality.
  // Vertex 4, for one, gets (1, 0, 0.125).
  for (int v = 0; v < 5; v++) mesh.vertCol[v] = Point3(v * 0.25f, 1.0f - v * 0.25f, 0.125f);
  mesh.setNumVCFaces(4);
  // The colour faces follow the vertex faces, so colours alone never split a vertex.
  for (int f = 0; f < 4; f++)
    mesh.vcFace[f].setTVerts(mesh.faces[f].v[0], mesh.faces[f].v[1], mesh.faces[f].v[2]);
  return mesh;
}

// The node keeps a pointer to the mesh, not a copy, so the mesh must live as long as the scene is
// used. Passing a temporary works only within one full expression, as in
// Written(SceneOf(SeamedMesh()), ...).
GltfScene SceneOf(const Mesh& mesh, const Matrix3& transform = Matrix3()) {
  GltfScene scene;
  GltfNode node;
  node.name = "seamed";
  node.transform = transform;
  node.mesh = &mesh;
  scene.nodes.push_back(node);
  return scene;
}

std::string Written(const GltfScene& scene, GltfFormat format) {
  std::string bytes, problem;
  // ASSERT cannot be used in a function that returns a value, so after a failure the caller still
  // gets whatever bytes there are.
  EXPECT_TRUE(WriteGltfBytes(scene, format, bytes, problem)) << problem;
  return bytes;
}

bool Read(const std::string& bytes, GltfScene& scene, std::string& problem,
          GltfFormat format = GltfFormat::kText, const std::string& folder = "") {
  return ReadGltfBytes(bytes, format, folder, scene, problem);
}

// One triangle in a .gltf of its own, its buffer a data URI: 3 positions, then indices 0 1 2.
json TriangleJson() {
  // The refusal tests change this JSON by position and so depend on the writer's order: accessor
  // and view 0 hold the positions, accessor and view 1 the indices, and node 1 is the triangle
  // under the root, node 0.
  std::string bytes, problem;
  Mesh mesh = MakeMesh({Point3(0, 0, 0), Point3(1, 0, 0), Point3(0, 1, 0)}, {{0, 1, 2, 0}});
  EXPECT_TRUE(WriteGltfBytes(SceneOf(mesh), GltfFormat::kText, bytes, problem)) << problem;
  return json::parse(bytes);
}
}  // namespace

TEST(GltfFile, AMeshReadsBackSplitAtItsSeamsAndGroupedByMaterialId) {
  const Mesh source = SeamedMesh();
  for (GltfFormat format : {GltfFormat::kText, GltfFormat::kBinary}) {
    SCOPED_TRACE(format == GltfFormat::kText ? "gltf" : "glb");
    const std::string bytes = Written(SceneOf(source), format);
    KeepForValidator(format == GltfFormat::kText ? "seamed.gltf" : "seamed.glb", bytes);
    GltfScene read;
    std::string problem;
    ASSERT_TRUE(Read(bytes, read, problem, format)) << problem;
    ASSERT_EQ(read.nodes.size(), 1u);
    ASSERT_NE(read.nodes[0].mesh, nullptr);
    const Mesh& mesh = *read.nodes[0].mesh;
    EXPECT_EQ(mesh.numVerts, 6) << "vertex 1 split at the seam of face 2";
    // The names count from 1 while the IDs in the mesh count from 0, so faces with ID 0 use "ID
    // 1".
    EXPECT_EQ(read.materialNames, (std::vector<std::string>{"ID 1", "ID 2", "ID 3", "ID 4"}));
    // The faces come back by material ID: source faces 1, 3, 2, 0.
    const int sourceFace[4] = {1, 3, 2, 0};
    ASSERT_EQ(mesh.numFaces, 4);
    for (int f = 0; f < 4; f++) {
      const int s = sourceFace[f];
      // The source IDs are 3, 0, 2, 1 by face; sorted, ID 0 is face 1, ID 1 is face 3, ID 2 is
      // face 2 and ID 3 is face 0.
      EXPECT_EQ(mesh.getFaceMtlIndex(f), source.getFaceMtlIndex(s)) << "face " << f;
      for (int corner = 0; corner < 3; corner++) {
        const DWORD v = mesh.faces[f].v[corner];
        // Splitting and grouping may renumber vertices, so corners are compared by the values
        // their indices lead to, not by the indices. The comparison is exact: nothing may be
        // rounded on the way.
        EXPECT_EQ(mesh.verts[v], source.verts[source.faces[s].v[corner]]);
        EXPECT_EQ(mesh.vertCol[mesh.vcFace[f].t[corner]],
                  source.vertCol[source.vcFace[s].t[corner]]);
        EXPECT_EQ(mesh.tVerts[mesh.tvFace[f].t[corner]], source.tVerts[source.tvFace[s].t[corner]]);
      }
    }
    // Written again, the scene read gives the same bytes.
    EXPECT_EQ(Written(read, format), bytes);
  }
}

TEST(GltfFile, ColorsAreFloatsInTheFileAndIdsAreMaterialIndices) {
  const json file = json::parse(Written(SceneOf(SeamedMesh()), GltfFormat::kText));
  const json& primitives = file["meshes"][0]["primitives"];
  ASSERT_EQ(primitives.size(), 4u);
  // There is one primitive for each ID in rising order, and the mesh uses IDs 0 to 3 without a
  // gap, so primitive and material numbers agree.
  for (size_t p = 0; p < 4; p++) EXPECT_EQ(primitives[p]["material"], p);
  // The attribute holds the number of an accessor; the cast turns that JSON value into an index
  // the array can take.
  const json& colors = file["accessors"][(int)primitives[0]["attributes"]["COLOR_0"]];
  EXPECT_EQ(colors["componentType"], 5126);  // FLOAT
  EXPECT_EQ(colors["type"], "VEC3");
  EXPECT_EQ(colors["min"], json::parse("[0.0, 0.0, 0.125]"));
  // Primitive 0 is source face 1, whose vertices 0, 2 and 3 have reds of 0, 0.5 and 0.75. A
  // maximum of 1.0 comes from vertex 4, so the accessor covers the whole mesh and not this
  // primitive alone.
  EXPECT_EQ(colors["max"], json::parse("[1.0, 1.0, 0.125]"));
  const json& positions = file["accessors"][(int)primitives[0]["attributes"]["POSITION"]];
  EXPECT_EQ(positions["min"], json::parse("[0.0, 0.0, 0.0]"));
  // The 2.0 is the x of vertex 4, which primitive 0 does not use either. The positions also keep
  // the host's axes, with z still last.
  EXPECT_EQ(positions["max"], json::parse("[2.0, 1.0, 0.0]"));
}

TEST(GltfFile, FieldsOfAnObjectAndItsTransformReadBackExactly) {
  GltfScene scene;
  GltfNode helper;
  helper.name = "Dummy01";
  // The rows are a quarter turn about z with z stretched by 2.5, then the position. The tiny 1e-7f
  // would be lost if numbers were written with a few fixed decimals.
  helper.transform =
      Matrix3(Point3(0, 1, 0), Point3(-1, 0, 0), Point3(0, 0, 2.5f), Point3(1.5f, -2, 1e-7f));
  helper.objectClass = "DummyHelper";
  // The last member of a field is its whole flag, which has to be kept beside the numbers:
  // objectColor starts with a 1 and yet is not a whole field.
  helper.fields = {{"showBoundingObject", {0}, true},      {"showAxisTripod", {1}, true},
                   {"edgeLength", {12.625}, false},        {"axisLength", {0.1f}, false},
                   {"objectColor", {1, 0.5, 0.25}, false}, {"objectType", {2}, true}};
  helper.lines = {Point3(0, 0, 0), Point3(20, 0, 0)};
  helper.lineColor = Point3(1, 0.5f, 0.25f);
  scene.nodes.push_back(helper);
  const std::string bytes = Written(scene, GltfFormat::kBinary);
  KeepForValidator("helper.glb", bytes);
  GltfScene read;
  std::string problem;
  ASSERT_TRUE(Read(bytes, read, problem, GltfFormat::kBinary)) << problem;
  ASSERT_EQ(read.nodes.size(), 1u);
  const GltfNode& node = read.nodes[0];
  EXPECT_EQ(node.name, "Dummy01");
  EXPECT_EQ(node.objectClass, "DummyHelper");
  EXPECT_EQ(node.mesh, nullptr) << "the lines are the helper's display, not a mesh";
  // This is an exact comparison, so turn, stretch and position must all survive being written and
  // read without rounding.
  EXPECT_TRUE(node.transform == helper.transform);
  ASSERT_EQ(node.fields.size(), 6u);
  for (const GltfObjectField& expected : helper.fields) {
    SCOPED_TRACE(expected.name);
    bool found = false;
    // Fields are looked up by name because their order in the file is free. With the count of six
    // checked first, finding every expected name also shows that no other was added.
    for (const GltfObjectField& field : node.fields) {
      if (field.name != expected.name) continue;
      found = true;
      EXPECT_EQ(field.numbers, expected.numbers);
      EXPECT_EQ(field.whole, expected.whole);
    }
    EXPECT_TRUE(found);
  }
}

TEST(GltfFile, TransformsAreWrittenExactlyOrRefused) {
  const Mesh mesh = MakeMesh(3, {{0, 1, 2, 0}});
  Matrix3 moved;
  moved.SetTrans(Point3(1, -0.0f, 3));
  const json written = json::parse(Written(SceneOf(mesh, moved), GltfFormat::kText));
  // Node 0 is the root the writer puts above the scene, so the scene's first node is number 1.
  EXPECT_EQ(written["nodes"][1]["translation"], json::parse("[1.0, 0.0, 3.0]"))
      << "a move alone, and -0 as 0";
  EXPECT_FALSE(written["nodes"][1].contains("matrix"));
  // A node that is not moved gets no translation at all, rather than one of zeros.
  EXPECT_FALSE(
      json::parse(Written(SceneOf(mesh), GltfFormat::kText))["nodes"][1].contains("translation"));

  struct Row {
    Matrix3 tm;
    const char* problem;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // Each matrix is the images of x, y and z and then the position. The first leans y towards x
  // (their dot product is 0.5), and a glTF node must come apart into move, turn and scale, which a
  // shear does not. The second gives y no length, and the third has an infinity, for which JSON
  // has no number.
  const Row rows[] = {
      {Matrix3(Point3(1, 0, 0), Point3(0.5f, 1, 0), Point3(0, 0, 1), Point3()), "shears"},
      {Matrix3(Point3(1, 0, 0), Point3(0, 0, 0), Point3(0, 0, 1), Point3()), "flattens"},
      {Matrix3(Point3(1, 0, 0), Point3(0, 1, 0), Point3(0, 0, 1), Point3(inf, 0, 0)), "not finite"},
  };
  for (const Row& row : rows) {
    std::string bytes, problem;
    EXPECT_FALSE(WriteGltfBytes(SceneOf(mesh, row.tm), GltfFormat::kText, bytes, problem));
    EXPECT_THAT(problem, HasSubstr(row.problem));
    // The problem must also name the node, so that a user can find it among many.
    EXPECT_THAT(problem, HasSubstr("node \"seamed\""));
  }
}

TEST(GltfFile, AnEmptySceneIsARootAlone) {
  const std::string bytes = Written(GltfScene(), GltfFormat::kText);
  KeepForValidator("empty.gltf", bytes);
  GltfScene read;
  std::string problem;
  ASSERT_TRUE(Read(bytes, read, problem)) << problem;
  // The root is the writer's own: it is in the file, but the reader does not hand it back as a
  // node of the scene.
  EXPECT_TRUE(read.nodes.empty());
}

TEST(GltfFile, StripsAndFansBecomeFacesAndPointsAreSkippedWithANote) {
  // Five points in a file of their own beside the .gltf, used by three primitives without
  // indices: a strip of material 1, a fan of material 0, and points.
  TempFolder folder;
  std::string positions;
  const float xyz[15] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 2, 0};
  // The length is passed because the floats contain zero bytes, which would end a plain C string
  // at once. Five points of three 4-byte floats make the 60 bytes declared below.
  positions.assign((const char*)xyz, sizeof(xyz));
  folder.Write("points.bin", positions);
  // The fan names no material on purpose: its faces are expected with ID 0, the same number as
  // "wood".
  json file = json::parse(R"({
    "asset": {"version": "2.0"},
    "buffers": [{"uri": "points.bin", "byteLength": 60}],
    "bufferViews": [{"buffer": 0, "byteLength": 60}],
    "accessors": [{"bufferView": 0, "componentType": 5126, "count": 5, "type": "VEC3",
                   "min": [0, 0, 0], "max": [1, 2, 0]}],
    "materials": [{"name": "wood"}, {"name": "steel"}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "mode": 5, "material": 1},
                               {"attributes": {"POSITION": 0}, "mode": 6},
                               {"attributes": {"POSITION": 0}, "mode": 0}]}],
    "nodes": [{"name": "strips", "mesh": 0}],
    "scenes": [{"nodes": [0]}]
  })");
  const std::string path = folder.Write("strips.gltf", file.dump());
  GltfScene read;
  std::string problem;
  // The file is read by its path, since points.bin is looked for in the folder of the .gltf.
  ASSERT_TRUE(ReadGltfFile(path, read, problem)) << problem;
  ASSERT_EQ(read.nodes.size(), 1u);
  const Mesh& mesh = *read.nodes[0].mesh;
  // All three primitives name accessor 0, so its points are taken once; a copy for each primitive
  // would give 15.
  EXPECT_EQ(mesh.numVerts, 5) << "the three primitives share their vertices";
  // Five points make three triangles either way. In a strip every second triangle swaps its last
  // two corners to keep facing the same side, so points 1 2 3 become 1 3 2. In a fan, triangle i
  // is i+1, i+2, 0, with the shared point last.
  const TestFace expected[6] = {{0, 1, 2, 1}, {1, 3, 2, 1}, {2, 3, 4, 1},
                                {1, 2, 0, 0}, {2, 3, 0, 0}, {3, 4, 0, 0}};
  ASSERT_EQ(mesh.numFaces, 6);
  for (int f = 0; f < 6; f++) {
    EXPECT_EQ(mesh.faces[f].v[0], expected[f].a) << "face " << f;
    EXPECT_EQ(mesh.faces[f].v[1], expected[f].b) << "face " << f;
    EXPECT_EQ(mesh.faces[f].v[2], expected[f].c) << "face " << f;
    EXPECT_EQ(mesh.getFaceMtlIndex(f), expected[f].id) << "face " << f;
  }
  EXPECT_EQ(read.materialNames, (std::vector<std::string>{"wood", "steel"}));
  ASSERT_EQ(read.notes.size(), 1u);
  EXPECT_THAT(read.notes[0], HasSubstr("primitive 2: POINTS cannot be faces and is skipped"));
  // The rotation of a node's TRS comes in as the host's rows: a quarter turn about glTF's y,
  // which is the host's z.
  file["nodes"][0]["rotation"] = json::parse("[0, 0.70710678, 0, 0.70710678]");
  const std::string turned = folder.Write("turned.gltf", file.dump());
  // The scene already holds the strips from the first read. The new node is found at index 0 only
  // because a read replaces what was there instead of adding to it.
  ASSERT_TRUE(ReadGltfFile(turned, read, problem)) << problem;
  // Row 0 is where the host's x axis ends up. The quaternion turns by 90 degrees about glTF's y,
  // which takes x to minus z, and glTF's minus z is the host's y, hence (0, 1, 0).
  const Point3 x = read.nodes[0].transform.GetRow(0);
  // The quaternion is given to eight decimals, so the result is near the exact turn but need not
  // equal it.
  EXPECT_NEAR(x.x, 0.0f, 1e-6f);
  EXPECT_NEAR(x.y, 1.0f, 1e-6f) << "x turns to y about the host's z";
}

TEST(GltfFile, FilesWhoseIndicesAccessorsOrUrisAreNotSoundAreRefused) {
  TempFolder folder;
  struct Row {
    const char* what;
    // A plain function pointer is enough here, because the lambdas in the table capture nothing.
    void (*change)(json& file);
    const char* problem;
  };
  // Most rows break a single value of a sound triangle. Its three positions take 36 bytes, so a
  // count of 4 needs 48 and runs past the view, while a count of 2 fits but leaves index 2 without
  // a vertex.
  const Row rows[] = {
      {"an accessor past its view", [](json& f) { f["accessors"][0]["count"] = 4; },
       "accessor 0 runs past its buffer view"},
      {"an accessor whose end wraps round 32 bits",
       [](json& f) {
         // With this stride the last element starts at 2^28 * 16 = 2^32. In 32-bit arithmetic that
         // becomes 0 and its end 12, which would seem to lie within the 36-byte view, so the sum
         // has to be done in a wider type.
         f["bufferViews"][0]["byteStride"] = 16;
         f["accessors"][0]["count"] = (1 << 28) + 1;  // 2^28 strides of 16 bytes: 2^32
       },
       "accessor 0 runs past its buffer view"},
      {"an accessor offset past its view", [](json& f) { f["accessors"][1]["byteOffset"] = 4; },
       "accessor 1 runs past its buffer view"},
      {"a view past its buffer", [](json& f) { f["bufferViews"][1]["byteLength"] = 40; },
       "buffer view 1 runs past its buffer"},
      {"an index past the vertices", [](json& f) { f["accessors"][0]["count"] = 2; },
       "index 2 names a vertex past its 2"},
      {"an accessor not in the file",
       [](json& f) { f["meshes"][0]["primitives"][0]["indices"] = 9; },
       "indices accessor out of bounds"},
      {"a view not in the file", [](json& f) { f["accessors"][0]["bufferView"] = 7; },
       "accessor 0 has no buffer view in the file"},
      {"a material not in the file",
       [](json& f) { f["meshes"][0]["primitives"][0]["material"] = 5; },
       "material 5 is not in the file"},
      {"a node not in the file", [](json& f) { f["scenes"][0]["nodes"][0] = 12; },
       "names node 12, not in the file"},
      {"a node that is its own child", [](json& f) { f["nodes"][1]["children"] = {1}; },
       "node 1 is reached twice"},
      {"a mesh not in the file", [](json& f) { f["nodes"][1]["mesh"] = 3; },
       "names mesh 3, not in the file"},
      {"indices of another type", [](json& f) { f["accessors"][1]["type"] = "VEC2"; },
       "accessor 1 has an element type the host cannot take"},
      {"positions of integers", [](json& f) { f["accessors"][0]["componentType"] = 5121; },
       "accessor 0 holds integers that are not normalized"},
      {"a sparse accessor",
       [](json& f) {
         // The plain data of the accessor is still sound. Reading it without the replaced values
         // would give wrong positions with no sign of it, so the accessor is refused as a whole.
         f["accessors"][0]["sparse"] = json::parse(
             R"({"count": 1, "indices": {"bufferView": 1, "componentType": 5125},
                 "values": {"bufferView": 0}})");
       },
       "accessor 0 is sparse"},
      {"a URI up out of the folder", [](json& f) { f["buffers"][0]["uri"] = "../inside.bin"; },
       "the URI \"../inside.bin\" leaves the file's folder"},
      {"a URI up out of the folder, escaped",
       [](json& f) { f["buffers"][0]["uri"] = "%2e%2e/inside.bin"; }, "leaves the file's folder"},
      {"a URI of a drive", [](json& f) { f["buffers"][0]["uri"] = "C:/inside.bin"; },
       "leaves the file's folder"},
      {"a URI of a missing file", [](json& f) { f["buffers"][0]["uri"] = "missing.bin"; },
       "the file \"missing.bin\" is missing"},
      {"a data URI cut short",
       [](json& f) {
         std::string uri = f["buffers"][0]["uri"];
         // Base64 comes in groups of four characters, and one character fewer leaves the last
         // group incomplete.
         f["buffers"][0]["uri"] = uri.substr(0, uri.size() - 1);
       },
       "data URI"},
      {"a data URI of a stray character",
       [](json& f) {
         std::string uri = f["buffers"][0]["uri"];
         // The length stays right, so only a check of each character can find this one: "!" is not
         // in the base64 alphabet. Six from the end is also clear of any padding, which is two
         // characters at most.
         uri[uri.size() - 6] = '!';
         f["buffers"][0]["uri"] = uri;
       },
       "data URI"},
      {"a data URI that is not base64",
       [](json& f) { f["buffers"][0]["uri"] = "data:application/octet-stream,AAAA"; }, "data URI"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Each row starts from a fresh triangle, so the changes of earlier rows do not pile up.
    json file = TriangleJson();
    row.change(file);
    GltfScene read;
    std::string problem;
    const std::string path = folder.Write("bad.gltf", file.dump());
    EXPECT_FALSE(ReadGltfFile(path, read, problem));
    EXPECT_THAT(problem, HasSubstr(path + ": "));
    EXPECT_THAT(problem, HasSubstr(row.problem));
    // A refused file leaves nothing half read: neither nodes nor the meshes they would point to.
    EXPECT_TRUE(read.nodes.empty());
    EXPECT_TRUE(read.ownedMeshes.empty());
  }
  // A buffer in a file of the folder, or of a folder below it, reads.
  for (const char* uri : {"inside.bin", "below/inside.bin"}) {
    json file = TriangleJson();
    // The size is taken from the triangle itself, so the outside file is exactly as long as the
    // buffer declares.
    const size_t size = file["buffers"][0]["byteLength"];
    // Zero bytes are sound content: every index is 0, which names a vertex that exists, so only
    // the place of the file is tested.
    folder.Write("inside.bin", std::string(size, '\0'));
    // On the second pass the folder is already there and the call fails without changing anything,
    // so its result is not checked.
    CreateDirectoryA(folder.File("below").c_str(), nullptr);
    folder.Write("below\\inside.bin", std::string(size, '\0'));
    file["buffers"][0]["uri"] = uri;
    GltfScene read;
    std::string problem;
    EXPECT_TRUE(ReadGltfFile(folder.Write("good.gltf", file.dump()), read, problem)) << problem;
    EXPECT_EQ(read.nodes.size(), 1u) << uri;
  }
}
