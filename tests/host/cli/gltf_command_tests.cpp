// plughost scene export and import of glTF files, and corvane and dravick on glTF files, through
// the real plug-ins: a scene survives the trip out and back, corvane's colours and dravick's
// pieces come out as glTF, and files the reader refuses leave nothing written.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "formats/gltf_file.h"
#include "gltf_exports.h"
#include "host.h"
#include "mesh_builders.h"
#include "run_program.h"
#include "scene/scene_file.h"
#include "scene/scene_object_classes.h"
#include "scene/scene_objects.h"
#include "temp_files.h"

using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {
// A mesh that glTF holds as it is (one texture and colour vertex per vertex, faces in ID order,
// texture coordinates whose 1 - v is exact), so that its arrays come back unchanged:
//
//   3---4---5
//   | \ | \ |     faces 0..3 with IDs 0, 1, 2, 3
//   0---1---2
Mesh FourMaterialMesh() {
  Mesh mesh = MakeMesh({Point3(0, 0, 0), Point3(1, 0, 0), Point3(2, 0, 0), Point3(0, 1, 0),
                        Point3(1, 1, 0), Point3(2, 1, 0)},
                       {{0, 1, 4, 0}, {0, 4, 3, 1}, {1, 2, 5, 2}, {1, 5, 4, 3}});
  // Texture and colour arrays are sized before the loops below write into them; without these
  // calls tVerts, vertCol, tvFace and vcFace would have no room for six vertices and four faces.
  mesh.setNumTVerts(6);
  mesh.setNumTVFaces(4);
  mesh.setNumVertCol(6);
  mesh.setNumVCFaces(4);
  for (int v = 0; v < 6; v++) {
    // Geometry y is 0 or 1, so v is 0 or 0.75 and its flip 1 - v is 1 or 0.25, both exact in a
    // float. A v such as 0.7 could come back changed in its last bit, and the dumps are compared
    // as text.
    mesh.tVerts[v] = Point3(mesh.verts[v].x * 0.5f, mesh.verts[v].y * 0.75f, 0);
    // Steps of 1/8 are exact in a float: vertex 5 gets (0.625, 0.375, 0.5). Red and green differ
    // from vertex to vertex, so a swap of two vertices or of two channels would show.
    mesh.vertCol[v] = Point3(v * 0.125f, 1.0f - v * 0.125f, 0.5f);
  }
  for (int f = 0; f < 4; f++) {
    // Texture and colour faces reuse the geometry's vertex numbers, which gives each vertex a
    // single texture coordinate and colour. Different numbers here could force an exporter to
    // split vertices, and the arrays would no longer come back as they were.
    mesh.tvFace[f].setTVerts(mesh.faces[f].v[0], mesh.faces[f].v[1], mesh.faces[f].v[2]);
    mesh.vcFace[f].setTVerts(mesh.faces[f].v[0], mesh.faces[f].v[1], mesh.faces[f].v[2]);
  }
  return mesh;
}

// Tests run plughost as a separate program and pass scenes between runs as files in the fixture's
// own temporary folder. Where a test needs content that the commands used here do not make, it
// builds the scene in-process with a Host and saves it for plughost to open.
class GltfCommandTest : public ::testing::Test {
 protected:
  ProgramRun Plughost(const std::string& arguments) {
    return RunProgram("plughost.exe " + arguments);
  }
  // A failed run is recorded with the program's error text, but the test goes on, so one bad step
  // can be followed by further failures that stem from it.
  void ExpectDone(const ProgramRun& run) { EXPECT_EQ(run.exitCode, 0) << run.errors; }
  // Two scenes are compared by the text of their JSON dumps. Every call writes the same dump.json,
  // so a caller that needs an earlier dump keeps the returned string, as the round-trip test does
  // with sourceDump.
  std::string Dump(const std::string& scene) {
    const std::string json = folder.File("dump.json");
    ExpectDone(Plughost("scene dump " + Quoted(scene) + " --json " + Quoted(json)));
    return ReadTextFile(json);
  }
  // Three helpers (a cube moved, a sphere turned a quarter about z, a red cube without its
  // tripod) and the mesh of four materials, moved; saved as `path`.
  void MakeScene(const std::string& path) {
    // The first two helpers are given no name and the host numbers them Dummy01 and Dummy02; the
    // FindNode call below and the list of imported names rely on this order.
    ExpectDone(Plughost("scene add-dummy " + Quoted(path) + " --at 1,2,3 --size 5"));
    ExpectDone(Plughost("scene add-dummy " + Quoted(path) + " --sphere --size 7.25 --axis 3"));
    ExpectDone(Plughost("scene add-dummy " + Quoted(path) +
                        " --size 2 --color 1,0,0 --no-tripod --name Marker"));
    Host host;
    // Plug-ins are loaded before the scene file is read, because the file holds DummyHelper
    // objects and a scene with a class that no loaded plug-in provides is refused.
    ASSERT_TRUE(host.LoadPlugins());
    SceneObjectClasses classes(host.plugins);
    SceneFileReport report;
    ASSERT_EQ(LoadSceneFile(path, classes, host.scene, report), SceneFileResult::kOk)
        << report.problem;
    // The rows are the images of the x, y and z axes, then the position. The x axis goes to y and
    // y to -x, so the helper's local point (1, 0, 0) lands at (-4, 1.5, 2). A mere translation
    // would not show a rotation lost or turned the wrong way.
    host.scene.FindNode("Dummy02")->PlaceNodeTM(
        Matrix3(Point3(0, 1, 0), Point3(-1, 0, 0), Point3(0, 0, 1), Point3(-4, 0.5f, 2)));
    HostNode* mesh = host.scene.AddNode(NewEditableMesh(FourMaterialMesh()), "Tiles");
    Matrix3 moved;
    moved.SetTrans(Point3(10, 0, -1));
    mesh->PlaceNodeTM(moved);
    std::string problem;
    // The file is saved over itself, so the caller finds the three helpers and the mesh under the
    // one path.
    ASSERT_EQ(SaveSceneFile(host.scene, classes, path, problem), SceneFileResult::kOk) << problem;
  }

  // A scene of one node "tiles" holding `mesh`, saved as `path`.
  void SaveTilesScene(const std::string& path, const Mesh& mesh) {
    // LoadPlugins is not called here: the scene holds an editable mesh and no helper. The ASSERT
    // below ends just this function, which is why callers wrap the call in ASSERT_NO_FATAL_FAILURE
    // to stop the test as well.
    Host host;
    SceneObjectClasses classes(host.plugins);
    host.scene.AddNode(NewEditableMesh(mesh), "tiles");
    std::string problem;
    ASSERT_EQ(SaveSceneFile(host.scene, classes, path, problem), SceneFileResult::kOk) << problem;
  }

  TempFolder folder;
};

// The colours of the "v x y z r g b" lines of an OBJ text.
std::vector<Point3> ObjColors(const std::string& text) {
  std::vector<Point3> colors;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // The blank after the v matters: it keeps out "vt" and "vn" lines, which also start with v.
    if (line.compare(0, 2, "v ") != 0) continue;
    std::istringstream numbers(line.substr(2));
    float x, y, z;
    Point3 color;
    // A line with just x, y and z fails at the fourth number and adds nothing, so "v 0 0 0" gives
    // no colour while "v 0 0 0 1 1 1" gives white. A caller that checks the size of the result
    // thereby checks that the vertices were written with colours.
    if (numbers >> x >> y >> z >> color.x >> color.y >> color.z) colors.push_back(color);
  }
  return colors;
}
}  // namespace

TEST_F(GltfCommandTest, ASceneSurvivesExportAndImport) {
  const std::string scene = folder.File("source.scene");
  MakeScene(scene);
  // Taken before any export, this dump is what both formats are measured against.
  const std::string sourceDump = Dump(scene);
  for (const char* name : {"scene.glb", "scene.gltf"}) {
    SCOPED_TRACE(name);
    const std::string exported = folder.File(name);
    ExpectDone(Plughost("scene export " + Quoted(scene) + " " + Quoted(exported)));
    KeepFileForValidator(name, exported);

    const std::string imported = folder.File(std::string("imported-") + name + ".scene");
    ProgramRun import = Plughost("scene import " + Quoted(imported) + " " + Quoted(exported));
    ExpectDone(import);
    // The import goes into a scene file that does not exist yet, so no name is taken and the nodes
    // keep their names, listed one to a line in the source's order.
    EXPECT_EQ(import.output, "Dummy01\nDummy02\nMarker\nTiles\n");
    EXPECT_EQ(import.errors, "");
    // Nodes, transforms, every helper field and every mesh array as the source had them.
    EXPECT_EQ(Dump(imported), sourceDump);

    // Exporting the imported scene once more must give the same bytes. This catches what the dump
    // may not show, such as a different node order or layout of the buffer in the second file.
    const std::string again = folder.File(std::string("again-") + name);
    ExpectDone(Plughost("scene export " + Quoted(imported) + " " + Quoted(again)));
    EXPECT_EQ(ReadTextFile(again), ReadTextFile(exported)) << "the same JSON and binary data";
  }
}

TEST_F(GltfCommandTest, HelpersAreEmptiesWithTheirFieldsOrAlsoLines) {
  const std::string scene = folder.File("helpers.scene");
  ExpectDone(Plughost("scene add-dummy " + Quoted(scene) + " --size 4 --color 0,1,0"));
  ExpectDone(Plughost("scene add-dummy " + Quoted(scene) + " --sphere --no-box --axis 5"));
  const std::string empties = folder.File("empties.gltf"), lines = folder.File("lines.gltf");
  ExpectDone(Plughost("scene export " + Quoted(scene) + " " + Quoted(empties)));
  ExpectDone(Plughost("scene export " + Quoted(scene) + " " + Quoted(lines) + " --helpers lines"));
  KeepFileForValidator("helpers-empties.gltf", empties);
  KeepFileForValidator("helpers-lines.gltf", lines);

  const json file = json::parse(ReadTextFile(empties));
  // An export without geometry leaves the "meshes" key out altogether; glTF does not allow an
  // empty array there.
  EXPECT_FALSE(file.contains("meshes"));
  // The first helper sits at index 1, after another node. The edge length 4 and the green come
  // from the options; the axis length 20 and the two shown flags are the defaults. JSON objects
  // are compared by value, so the order of the keys does not matter.
  EXPECT_EQ(file["nodes"][1]["extras"],
            json::parse(R"({"class": "DummyHelper", "showBoundingObject": 1,
                            "showAxisTripod": 1, "edgeLength": 4.0, "axisLength": 20.0,
                            "objectColor": [0.0, 1.0, 0.0], "objectType": 0})"));
  EXPECT_FALSE(file["nodes"][1].contains("mesh"));

  // A cube of 12 edges and a tripod of 9 strokes; the second helper shows its tripod alone.
  const json drawn = json::parse(ReadTextFile(lines));
  // The count is asserted because the lines below index meshes 0 and 1, and reading past the end
  // of a const json array is undefined.
  ASSERT_EQ(drawn["meshes"].size(), 2u);
  const json& cube = drawn["meshes"][0]["primitives"][0];
  EXPECT_EQ(cube["mode"], 1);  // LINES
  // Two points per line, none shared: 12 edges make 24 points and 9 strokes make 18, together 42.
  EXPECT_EQ(drawn["accessors"][(int)cube["attributes"]["POSITION"]]["count"], 42);
  // A cube of edge 4 does not reach 20, so this maximum comes from the tripod, whose axis length
  // is the default 20.
  EXPECT_EQ(drawn["accessors"][(int)cube["attributes"]["POSITION"]]["max"],
            json::parse("[20.0, 20.0, 20.0]"));
  const json& tripod = drawn["meshes"][1]["primitives"][0];
  // With --no-box just the 9 strokes are drawn, which is 18 points.
  EXPECT_EQ(drawn["accessors"][(int)tripod["attributes"]["POSITION"]]["count"], 18);

  // Either file gives the same helpers back.
  const std::string fromEmpties = folder.File("e.scene"), fromLines = folder.File("l.scene");
  ExpectDone(Plughost("scene import " + Quoted(fromEmpties) + " " + Quoted(empties)));
  ExpectDone(Plughost("scene import " + Quoted(fromLines) + " " + Quoted(lines)));
  // The file with lines holds real meshes, yet its nodes must come back as helpers and not as mesh
  // objects; equal dumps prove it.
  EXPECT_EQ(Dump(fromLines), Dump(fromEmpties));
  EXPECT_EQ(Dump(fromEmpties), Dump(scene));
}

TEST_F(GltfCommandTest, AnEmptySceneExports) {
  const std::string scene = folder.File("empty.scene");
  // The empty scene is saved in-process, since add-dummy would put a node in it. With no object in
  // the scene, no plug-in has to be loaded.
  Host host;
  SceneObjectClasses classes(host.plugins);
  std::string problem;
  ASSERT_EQ(SaveSceneFile(host.scene, classes, scene, problem), SceneFileResult::kOk) << problem;
  const std::string exported = folder.File("empty.glb");
  ExpectDone(Plughost("scene export " + Quoted(scene) + " " + Quoted(exported)));
  KeepFileForValidator("empty-scene.glb", exported);
}

TEST_F(GltfCommandTest, CorvanesColorsInGlbAreTheColorsItWritesToObj) {
  // The mesh of four materials as a .glb, through the host's own export.
  const std::string scene = folder.File("tiles.scene");
  Mesh uncoloured = FourMaterialMesh();
  // Colour vertices and colour faces are both removed, so any colour found in the outputs was put
  // there by corvane and not carried over from the input.
  uncoloured.setNumVertCol(0);
  uncoloured.setNumVCFaces(0);
  ASSERT_NO_FATAL_FAILURE(SaveTilesScene(scene, uncoloured));
  const std::string input = folder.File("tiles.glb");
  ExpectDone(Plughost("scene export " + Quoted(scene) + " " + Quoted(input)));

  const std::string glb = folder.File("painted.glb"), obj = folder.File("painted.obj");
  // The same input goes to both outputs with the same default options; the extension of the output
  // path picks the format.
  ExpectDone(Plughost("corvane " + Quoted(input) + " " + Quoted(glb)));
  ExpectDone(Plughost("corvane " + Quoted(input) + " " + Quoted(obj)));
  KeepFileForValidator("corvane-painted.glb", glb);

  const std::vector<Point3> objColors = ObjColors(ReadTextFile(obj));
  // Six entries mean that all six vertex lines carried a colour, since ObjColors drops lines
  // without one.
  ASSERT_EQ(objColors.size(), 6u);
  GltfScene painted;
  std::string problem;
  ASSERT_TRUE(ReadGltfFile(glb, painted, problem)) << problem;
  ASSERT_EQ(painted.nodes.size(), 1u);
  const Mesh& mesh = *painted.nodes[0].mesh;
  ASSERT_EQ(mesh.numCVerts, 6);
  // The mesh keeps its colours in a plain array, copied here into a vector so that == compares
  // contents and not pointers.
  std::vector<Point3> glbColors(mesh.vertCol, mesh.vertCol + mesh.numCVerts);
  EXPECT_EQ(glbColors, objColors);
  // Vertices 0, 1, 4 and 5 lie between faces of different IDs; 2 and 3 in one face each.
  const Point3 white(1, 1, 1), black(0, 0, 0);
  // Vertex 0 touches faces 0 and 1, whose IDs differ, so it is white. Vertex 2 belongs to face 2
  // alone and stays black, and so does vertex 3 in face 1.
  EXPECT_EQ(glbColors, (std::vector<Point3>{white, white, black, black, white, white}));
  // Painting must leave the material IDs as they came through the glTF file.
  for (int f = 0; f < 4; f++) EXPECT_EQ(mesh.getFaceMtlIndex(f), f) << "face " << f;
}

TEST_F(GltfCommandTest, DravicksPiecesOfAGlbAreTheNodesOfOneGlb) {
  const std::string scene = folder.File("tiles.scene");
  ASSERT_NO_FATAL_FAILURE(SaveTilesScene(scene, FourMaterialMesh()));
  const std::string input = folder.File("tiles.glb"), pieces = folder.File("pieces.glb");
  ExpectDone(Plughost("scene export " + Quoted(scene) + " " + Quoted(input)));
  ExpectDone(Plughost("dravick " + Quoted(input) + " " + Quoted(pieces)));
  KeepFileForValidator("dravick-pieces.glb", pieces);

  GltfScene read;
  std::string problem;
  ASSERT_TRUE(ReadGltfFile(pieces, read, problem)) << problem;
  // The loop below indexes four nodes, so their number is asserted first: one piece for each of
  // the four IDs.
  ASSERT_EQ(read.nodes.size(), 4u);
  for (int id = 0; id < 4; id++) {
    SCOPED_TRACE(id);
    const GltfNode& node = read.nodes[id];
    // Names count IDs from 1 while the mesh stores them from 0, so the piece with stored ID 0 is
    // "tiles_ID_1".
    EXPECT_EQ(node.name, "tiles_ID_" + std::to_string(id + 1));
    ASSERT_NE(node.mesh, nullptr);
    EXPECT_EQ(node.mesh->numFaces, 1);
    EXPECT_EQ(node.mesh->getFaceMtlIndex(0), id);
    // A piece keeps just the vertices its face uses: 3 of the 6, although the faces of the source
    // share theirs.
    EXPECT_EQ(node.mesh->numVerts, 3);
  }
}

TEST_F(GltfCommandTest, FilesTheReaderRefusesLeaveNothingWritten) {
  // A triangle of the host's own writing, broken two ways.
  std::string bytes, problem;
  Mesh triangle = MakeMesh(3, {{0, 1, 2, 0}});
  GltfScene scene;
  GltfNode node;
  node.name = "triangle";
  // The node points at the local triangle, which therefore has to outlive the write below.
  node.mesh = &triangle;
  scene.nodes.push_back(node);
  ASSERT_TRUE(WriteGltfBytes(scene, GltfFormat::kText, bytes, problem)) << problem;
  // The text is parsed twice so that each copy is broken in one place, and a refusal can be put
  // down to that place alone.
  json pastBuffer = json::parse(bytes), outside = json::parse(bytes);
  // The triangle has 3 vertices, so a count of 1000 asks for far more than its buffer view holds.
  pastBuffer["accessors"][0]["count"] = 1000;
  outside["buffers"][0]["uri"] = "../triangle.bin";
  struct Row {
    const char* name;
    std::string text;
    const char* problem;
  };
  const Row rows[] = {
      {"past.gltf", pastBuffer.dump(), "accessor 0 runs past its buffer view"},
      {"outside.gltf", outside.dump(), "the URI \"../triangle.bin\" leaves the file's folder"},
  };
  const std::string existing = folder.File("existing.scene");
  ExpectDone(Plughost("scene add-dummy " + Quoted(existing)));
  const std::string before = ReadTextFile(existing);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string input = folder.Write(row.name, row.text);
    // Four ways to reach the reader: import into a scene that does not exist, import into one that
    // does, and the input of corvane and of dravick. In each case the refusal has to come before
    // any output is made.
    const std::string commands[] = {
        "scene import " + Quoted(folder.File("new.scene")) + " " + Quoted(input),
        "scene import " + Quoted(existing) + " " + Quoted(input),
        "corvane " + Quoted(input) + " " + Quoted(folder.File("out.glb")),
        "dravick " + Quoted(input) + " " + Quoted(folder.File("pieces")),
    };
    for (const std::string& command : commands) {
      SCOPED_TRACE(command);
      ProgramRun run = Plughost(command);
      EXPECT_EQ(run.exitCode, 2);
      EXPECT_THAT(run.errors, StartsWith("plughost: "));
      EXPECT_THAT(run.errors, HasSubstr(input + ": "));
      EXPECT_THAT(run.errors, HasSubstr(row.problem));
      // The first line end must be the last character. For an empty text both sides would be npos
      // and match, so the StartsWith check above is what rules out a run without a message.
      EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "one line: " << run.errors;
    }
    EXPECT_EQ(ReadTextFile(existing), before);
    // The folder holds existing.scene and the inputs written so far: 2 names in the first row and
    // 3 in the second. A leftover new.scene, out.glb or pieces would raise the count.
    EXPECT_EQ(folder.Names().size(), 2u + (&row - rows)) << "nothing new beside the inputs";
  }
}

TEST_F(GltfCommandTest, BatchTakesGlbInputsAndWritesWhatTheSingleCommandWrites) {
  const std::string scene = folder.File("tiles.scene");
  ASSERT_NO_FATAL_FAILURE(SaveTilesScene(scene, FourMaterialMesh()));
  const std::string inputs = folder.File("inputs");
  // The folder is made first, as both the note and the export are written into it.
  ASSERT_TRUE(CreateDirectoryA(inputs.c_str(), nullptr));
  const std::string glb = folder.File("inputs\\tiles.glb");
  folder.Write("inputs\\notes.txt", "not a mesh: batch passes it over");
  ExpectDone(Plughost("scene export " + Quoted(scene) + " " + Quoted(glb)));
  const std::string single = folder.File("single.glb");
  ExpectDone(Plughost("corvane " + Quoted(glb) + " " + Quoted(single)));

  const std::string out = folder.File("out");
  // The out folder is not made beforehand, so batch has to create it. The output keeps the name of
  // its input, tiles.glb.
  ExpectDone(Plughost("batch corvane " + Quoted(inputs) + " " + Quoted(out) + " -j 1"));
  EXPECT_EQ(ReadTextFile(out + "\\tiles.glb"), ReadTextFile(single))
      << "the batch writes a .glb for a .glb, as the single command does";
}

TEST_F(GltfCommandTest, AGltfImportTakesNoUpAxis) {
  const std::string scene = folder.File("s.scene"), empty = folder.File("empty.scene");
  // This scene holds one helper, so the refusal below is about the option and not about a file
  // with nothing in it.
  ExpectDone(Plughost("scene add-dummy " + Quoted(empty)));
  const std::string glb = folder.File("one.glb");
  ExpectDone(Plughost("scene export " + Quoted(empty) + " " + Quoted(glb)));
  ProgramRun run = Plughost("scene import " + Quoted(scene) + " " + Quoted(glb) + " --up y");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_THAT(run.errors, HasSubstr("a glTF file is Y up by its format"));
  // The option is refused even with y, the axis the format uses anyway, and before the target
  // scene is created.
  EXPECT_THAT(folder.Names(), ::testing::Not(::testing::Contains("s.scene")));
}

TEST_F(GltfCommandTest, AnImportedNameTheSceneHasIsNumbered) {
  const std::string source = folder.File("source.scene"), scene = folder.File("s.scene");
  ExpectDone(Plughost("scene add-dummy " + Quoted(source) + " --name Marker"));
  const std::string glb = folder.File("marker.glb");
  ExpectDone(Plughost("scene export " + Quoted(source) + " " + Quoted(glb)));
  // The first import creates s.scene with a node Marker; the second one then meets that name.
  ExpectDone(Plughost("scene import " + Quoted(scene) + " " + Quoted(glb)));
  ProgramRun again = Plughost("scene import " + Quoted(scene) + " " + Quoted(glb));
  ExpectDone(again);
  EXPECT_EQ(again.output, "Marker01\n") << "the second Marker may not share the first's name";
}
