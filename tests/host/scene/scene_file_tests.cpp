// Scene files of the stand-in host: the host's own objects round-trip, a broken file is refused
// with the scene left as it was, a failed save leaves the old file, and ISave and ILoad keep an
// object inside its own chunk.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "host_test.h"
#include "mesh_builders.h"
#include "scene/chunk_io.h"
#include "scene/scene_file.h"
#include "scene/scene_file_chunks.h"
#include "scene/scene_mesh_chunks.h"
#include "scene/scene_objects.h"
#include "scene/transforms.h"
#include "scene_bytes.h"
#include "temp_files.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {
// Two triangles over four vertices, with every array and selection the mesh can hold.
Mesh FullMesh() {
  // The fourth number of each face is its material id, 3 and 7 here. The array sizes differ, with
  // 4 vertices, 5 texture vertices and 3 colours, so mixing up two counts on the way through a
  // file would show.
  Mesh mesh = MakeMesh(4, {{0, 1, 2, 3}, {1, 3, 2, 7}});
  mesh.faces[0].setSmGroup(5);
  mesh.faces[1].setEdgeVisFlags(EDGE_A);
  AddTextureFaces(mesh, 5, {TVFace(0, 1, 4), TVFace(3, 2, 1)});
  mesh.setNumVertCol(3);
  mesh.vertCol[2] = Point3(1.0f, 0.25f, 0.0f);
  mesh.setNumVCFaces(2);
  mesh.vcFace[1] = TVFace(2, 1, 0);
  mesh.vertSel.Set(3);
  mesh.faceSel.Set(1);
  return mesh;
}

// Copies the records as bytes, so that arrays are compared bit for bit without needing an equality
// operator for each type. A missing array gives an empty vector, which makes two missing arrays
// equal and a missing one different from a filled one.
template <class T>
std::vector<uint8_t> Raw(const T* records, int count) {
  if (!records || count <= 0) return {};
  const uint8_t* first = reinterpret_cast<const uint8_t*>(records);
  return std::vector<uint8_t>(first, first + (size_t)count * sizeof(T));
}

void ExpectSameMesh(const Mesh& a, const Mesh& b) {
  EXPECT_EQ(Raw(a.verts, a.numVerts), Raw(b.verts, b.numVerts));
  EXPECT_EQ(Raw(a.faces, a.numFaces), Raw(b.faces, b.numFaces));
  EXPECT_EQ(Raw(a.tVerts, a.numTVerts), Raw(b.tVerts, b.numTVerts));
  EXPECT_EQ(Raw(a.tvFace, a.getNumTVFaces()), Raw(b.tvFace, b.getNumTVFaces()));
  EXPECT_EQ(Raw(a.vertCol, a.numCVerts), Raw(b.vertCol, b.numCVerts));
  EXPECT_EQ(Raw(a.vcFace, a.getNumVCFaces()), Raw(b.vcFace, b.getNumVCFaces()));
  EXPECT_TRUE(a.vertSel == b.vertSel);
  EXPECT_TRUE(a.faceSel == b.faceSel);
}

// An object of no class the host knows whose Save writes whatever the test asks.
class ScriptedSaveObject : public Object {
 public:
  explicit ScriptedSaveObject(void (*script)(ISave*)) : saveScript(script) {}
  void GetClassName(CStr& s) override { s = "Scripted"; }
  Class_ID ClassID() override { return Class_ID(0x0BEE, 0x7E57); }
  // Reports success whatever the script did, so a misuse of ISave can only be noticed by the ISave
  // object and the host behind it, not from this return value.
  IOResult Save(ISave* isave) override {
    saveScript(isave);
    return IO_OK;
  }

 private:
  void (*saveScript)(ISave*);
};

class SceneFileTest : public HostTest {
 protected:
  // The host belongs to the base class and is built first, so its plug-in list exists by the time
  // the classes are taken from it.
  SceneFileTest() : classes(host.plugins) {}

  // The scene of three nodes that the tests save: a mesh, a procedural mesh and a light.
  void BuildScene() {
    HostNode* mesh = host.scene.AddNode(NewEditableMesh(FullMesh()), "Box01");
    // The rows turn a quarter circle about z and double the z scale, with (1,2,3) as the
    // translation. A loader that swapped rows and columns or lost the scale would not give the
    // same matrix.
    mesh->PlaceNodeTM(Matrix3(Point3(0, 1, 0), Point3(-1, 0, 0), Point3(0, 0, 2), Point3(1, 2, 3)));
    // Both rotations have length 1, as 0.36 + 0.64 = 1. Position, rotation and scale of the object
    // offset all differ from their neutral values, so losing one of them would show.
    mesh->PlaceObjectOffset(Point3(4, 5, 6), Quat(0, 0, 0.6f, 0.8f),
                            ScaleValue(Point3(2, 3, 4), Quat(0.6f, 0, 0, 0.8f)));
    HostMaterial* brick = host.scene.AddMaterial("Brick");
    // Box01 and Rock share this material, while Sun has none. Only Box01 is selected and only Rock
    // is frozen, so each flag can be checked both set and clear.
    mesh->PlaceMaterial(brick);
    host.scene.Select(mesh);
    HostNode* procedural =
        host.scene.AddNode(new ProceduralMeshObject(MakeMesh(3, {{0, 1, 2, 9}})), "Rock");
    procedural->PlaceMaterial(brick);
    procedural->SetFrozen(true);
    host.scene.AddNode(new LightObject, "Sun");
  }

  Bytes SavedScene() {
    Bytes bytes;
    std::string problem;
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns one. After a failed save the test goes on with whatever bytes there
    // are.
    EXPECT_EQ(WriteSceneBytes(host.scene, classes, bytes, problem), SceneFileResult::kOk)
        << problem;
    return bytes;
  }

  // A scene of one node, "Before", which a refused load must leave in place.
  HostNode* SceneBefore() {
    // Replacing the nodes with an empty list clears the scene, so the returned node is the only
    // one in it.
    host.scene.ReplaceNodes(none);
    return host.scene.AddNode(NewEditableMesh(MakeMesh(3, {{0, 1, 2, 0}})), "Before");
  }

  void ExpectSceneIs(HostNode* before) {
    ASSERT_EQ(host.scene.Nodes().size(), 1u);
    // Compares the pointer and not the name: a refused load must leave this very node in place,
    // not an equal copy. Holding its object shows that it was not emptied either.
    EXPECT_EQ(host.scene.Nodes()[0], before);
    EXPECT_NE(before->GetObjectRef(), nullptr);
  }

  SceneObjectClasses classes;
  std::vector<StagedNode> none;
};
}  // namespace

TEST_F(SceneFileTest, EveryObjectOfTheHostRoundTripsWithItsNode) {
  BuildScene();
  Bytes bytes = SavedScene();
  // A second host with a plug-in list and scene of its own, so whatever is found there can only
  // have come from the bytes.
  Host loaded;
  SceneObjectClasses loadedClasses(loaded.plugins);
  SceneFileReport report;
  ASSERT_EQ(LoadSceneBytes(bytes, loadedClasses, loaded.scene, report), SceneFileResult::kOk)
      << report.problem;
  std::vector<HostNode*> nodes = loaded.scene.Nodes();
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_STREQ(nodes[0]->GetName(), "Box01");
  EXPECT_STREQ(nodes[1]->GetName(), "Rock");
  EXPECT_STREQ(nodes[2]->GetName(), "Sun");

  HostNode* box = host.scene.FindNode("Box01");
  EXPECT_EQ(MatrixText(nodes[0]->GetNodeTM(0, nullptr)), MatrixText(box->GetNodeTM(0, nullptr)));
  EXPECT_TRUE(nodes[0]->GetObjOffsetPos() == box->GetObjOffsetPos());
  EXPECT_TRUE(nodes[0]->GetObjOffsetRot() == box->GetObjOffsetRot());
  EXPECT_TRUE(nodes[0]->GetObjOffsetScale() == box->GetObjOffsetScale());
  // Compared with a newly built mesh, so damage done to the source scene while saving could not
  // hide a difference.
  ExpectSameMesh(MeshOf(nodes[0]), FullMesh());
  EXPECT_EQ(static_cast<ProceduralMeshObject*>(nodes[1]->GetObjectRef())->mesh.getFaceMtlIndex(0),
            9);
  EXPECT_EQ(nodes[2]->GetObjectRef()->SuperClassID(), LIGHT_CLASS_ID);

  EXPECT_THAT(loaded.scene.Selection(), ElementsAre(nodes[0]));
  EXPECT_FALSE(nodes[0]->IsFrozen());
  EXPECT_TRUE(nodes[1]->IsFrozen());
  ASSERT_NE(nodes[0]->GetMtl(), nullptr);
  EXPECT_EQ(static_cast<HostMaterial*>(nodes[0]->GetMtl())->name, "Brick");
  // Equal pointers show that the file stores the material once and the nodes refer to it. A copy
  // per node would pass the name check but fail here.
  EXPECT_EQ(nodes[1]->GetMtl(), nodes[0]->GetMtl()) << "one material, shared as before";
  EXPECT_EQ(nodes[2]->GetMtl(), nullptr);
  // The source scene is saved a second time, which shows that saving changed nothing in it and
  // that the bytes depend on the scene alone.
  EXPECT_EQ(Hex(SavedScene()), Hex(bytes)) << "saving again changes nothing";
}

TEST_F(SceneFileTest, ALoadTakesThePlaceOfTheSceneAndOldNodesStaySafeToCall) {
  BuildScene();
  Bytes bytes = SavedScene();
  // The bytes are already taken, so the three saved nodes can be cleared away here and come back
  // only through the load.
  HostNode* old = SceneBefore();
  host.scene.Select(old);
  SceneFileReport report;
  ASSERT_EQ(LoadSceneBytes(bytes, classes, host.scene, report), SceneFileResult::kOk);
  EXPECT_EQ(host.scene.Nodes().size(), 3u);
  EXPECT_TRUE(old->IsDeleted());
  // The node was selected before the load. Its pointer can still be called afterwards, but it no
  // longer counts as selected.
  EXPECT_EQ(old->Selected(), 0);
  EXPECT_EQ(host.scene.FindNode("Before"), nullptr);
}

// Each row breaks one thing in a sound file of three nodes. The file is refused as a whole, with
// the offset of what is wrong, and the scene in memory stays as it was.
TEST_F(SceneFileTest, BrokenFilesAreRefusedAndTheSceneStaysAsItWas) {
  BuildScene();
  const Bytes sound = SavedScene();
  // Offsets are found once in the sound file. They hold for each row because a row breaks its own
  // copy, and only after these positions were taken.
  const size_t name = FindChunk(sound, kNodeNameChunk);
  const size_t firstNode = FindChunk(sound, kSceneNodeChunk);
  const size_t version = FindChunk(sound, kSceneVersionChunk);
  const size_t faces = FindChunk(sound, kMeshFacesChunk);
  struct Row {
    const char* what;
    void (*breakIt)(Bytes& bytes, size_t at, size_t parentEnd);
    size_t at;
    size_t parentEnd;
    size_t offset;
    const char* message;
  };
  // The offset expected is that of the header at fault, which is not always the place that was
  // changed. A file cut inside the faces chunk is reported at 0, because the outermost chunk is
  // the first whose length no longer fits. In the last row, vertex 4 is one too many for a mesh of
  // 4, whose highest index is 3.
  const Row rows[] = {
      {"a length past the parent's end",
       [](Bytes& b, size_t at, size_t end) {
         // One byte more than fits: a chunk at 100 in a parent ending at 200 gets length 101 and
         // would end at 201.
         SetChunkLengthField(b, at, (uint32_t)(end - at + 1));
       },
       name, ChunkEnd(sound, firstNode), name, "past the end of chunk 0x0010"},
      {"a length past the file's end",
       [](Bytes& b, size_t at, size_t) { SetChunkLengthField(b, at, (uint32_t)b.size()); }, version,
       0, version, "past the end of the file"},
      {"a length of zero", [](Bytes& b, size_t at, size_t) { SetChunkLengthField(b, at, 0); }, name,
       0, name, "length 0, less than its 6-byte header"},
      {"a length smaller than the header",
       [](Bytes& b, size_t at, size_t) { SetChunkLengthField(b, at, 4); }, name, 0, name,
       "length 4, less than its 6-byte header"},
      {"a file cut in the middle of a chunk", [](Bytes& b, size_t at, size_t) { b.resize(at + 3); },
       faces, 0, 0, "runs past the end of the file"},
      {"a chunk after the scene chunk",
       [](Bytes& b, size_t, size_t) {
         // A leaf of two bytes takes 8 with its header, the number in the message. The scene chunk
         // itself stays sound, so the fault is placed where the extra bytes start.
         Bytes more = LeafChunk(kSceneNodeChunk, {0, 0});
         b.insert(b.end(), more.begin(), more.end());
       },
       0, 0, sound.size(), "8 bytes follow the scene chunk"},
      {"another kind of file", [](Bytes& b, size_t, size_t) { b[0] = 'P'; }, 0, 0, 0,
       "is not a scene chunk"},
      {"a later format", [](Bytes& b, size_t at, size_t) { b[at + kChunkHeaderSize] = 2; }, version,
       0, version, "scene format 2; this host reads format 1"},
      {"a face naming a vertex the mesh does not have",
       [](Bytes& b, size_t at, size_t) { b[at + kChunkHeaderSize + 4] = 4; }, faces, 0, faces,
       "face 0 names vertex 4 of 4"},
  };
  for (const Row& row : rows) {
    // Set up anew for each row, so damage done by one row's load cannot pass into the next.
    HostNode* before = SceneBefore();
    Bytes broken = sound;
    row.breakIt(broken, row.at, row.parentEnd);
    SceneFileReport report;
    // A broken file is refused as a whole, unlike one with an object of an unknown class, which
    // gives kNodesRefused and still loads the other nodes.
    EXPECT_EQ(LoadSceneBytes(broken, classes, host.scene, report), SceneFileResult::kBroken)
        << row.what;
    EXPECT_THAT(report.problem, StartsWith("offset " + std::to_string(row.offset) + ": "))
        << row.what;
    EXPECT_THAT(report.problem, HasSubstr(row.message)) << row.what;
    ExpectSceneIs(before);
  }
}

TEST_F(SceneFileTest, AFileCutAtAnyByteIsRefused) {
  BuildScene();
  const Bytes sound = SavedScene();
  HostNode* before = SceneBefore();
  // Starts with an empty file and stops one byte short of the whole. The outermost length alone
  // gives away a later cut, while the first few sizes do not even hold a full header.
  for (size_t size = 0; size < sound.size(); size++) {
    Bytes cut(sound.begin(), sound.begin() + size);
    SceneFileReport report;
    ASSERT_EQ(LoadSceneBytes(cut, classes, host.scene, report), SceneFileResult::kBroken)
        << "cut at " << size;
    EXPECT_THAT(report.problem, StartsWith("offset ")) << "cut at " << size;
  }
  // One check after the loop is enough, since a load that replaced the node even once would have
  // left a different scene. The whole file then loads, which shows that the refusals came from the
  // cuts.
  ExpectSceneIs(before);
  SceneFileReport report;
  EXPECT_EQ(LoadSceneBytes(sound, classes, host.scene, report), SceneFileResult::kOk);
}

TEST_F(SceneFileTest, ANodeOfAnUnknownClassIsLeftOutAndTheOthersLoad) {
  BuildScene();
  Bytes bytes = SavedScene();
  // The last argument of FindChunk counts from 0, so 1 picks the second such chunk, the one of
  // Rock. Adding the header size gives the start of its payload.
  size_t objectClass = FindChunk(bytes, kNodeObjectClassChunk, 1) + kChunkHeaderSize;
  // The payload is the superclass id followed by the two halves of the class id. Only the ids are
  // overwritten and no length changes, so the chunk tree stays sound and just this node is
  // refused.
  const uint32_t unknown[3] = {GEOMOBJECT_CLASS_ID, 0x12345678, 0x9ABCDEF0};
  memcpy(&bytes[objectClass], unknown, sizeof(unknown));
  SceneFileReport report;
  ASSERT_EQ(LoadSceneBytes(bytes, classes, host.scene, report), SceneFileResult::kNodesRefused);
  ASSERT_EQ(report.refusals.size(), 1u);
  EXPECT_THAT(report.refusals[0],
              HasSubstr("node \"Rock\" holds an object of class 0x00000010 (0x12345678, "
                        "0x9ABCDEF0), which no loaded plug-in provides"));
  std::vector<HostNode*> nodes = host.scene.Nodes();
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_STREQ(nodes[0]->GetName(), "Box01");
  EXPECT_STREQ(nodes[1]->GetName(), "Sun");
  ASSERT_EQ(report.nodes.size(), 3u) << "the report keeps what the file said of every node";
  // The report lists nodes in file order, with Rock at index 1, while the scene has closed the gap
  // and holds Sun there.
  EXPECT_FALSE(report.nodes[1].loaded);
}

TEST_F(SceneFileTest, AFailedSaveLeavesTheOldFileAsItWas) {
  TempFolder folder;
  const std::string path = folder.Write("old.scene", "the old scene");
  struct Row {
    const char* what;
    void (*save)(ISave*);
    const char* problem;
  };
  // Each script misuses ISave in a different way: mixing raw bytes with chunks, ending a chunk it
  // never began, or leaving one open. The second case matters because the object writes inside a
  // chunk of the host, which its extra EndChunk must not close.
  const Row rows[] = {
      {"raw bytes and chunks in one payload",
       [](ISave* s) {
         s->BeginChunk(1);
         s->Write("x", 1, nullptr);
         s->BeginChunk(2);
       },
       "which already holds raw bytes"},
      {"an end of the host's own chunk",
       [](ISave* s) {
         s->EndChunk();
         s->EndChunk();
       },
       "EndChunk without a chunk begun"},
      {"a chunk left open", [](ISave* s) { s->BeginChunk(1); }, "1 chunks begun and never ended"},
  };
  for (const Row& row : rows) {
    host.scene.ReplaceNodes(none);
    host.scene.AddNode(new ScriptedSaveObject(row.save), "Odd");
    std::string problem;
    EXPECT_EQ(SaveSceneFile(host.scene, classes, path, problem), SceneFileResult::kNotSaved)
        << row.what;
    EXPECT_THAT(problem, HasSubstr("the object of node \"Odd\" was not saved")) << row.what;
    EXPECT_THAT(problem, HasSubstr(row.problem)) << row.what;
    // Read again after each row, since a save that opened the old file for writing before it knew
    // the object was good would have emptied or changed it.
    EXPECT_EQ(ReadTextFile(path), "the old scene") << row.what;
  }
  // With no nodes left, no object can fail to save, so the failure below can only come from
  // writing the file. That is reported as kUnwritable and not kNotSaved.
  host.scene.ReplaceNodes(none);
  const std::string taken = folder.File("taken.scene");
  CreateDirectoryA(taken.c_str(), nullptr);
  std::string problem;
  EXPECT_EQ(SaveSceneFile(host.scene, classes, taken, problem), SceneFileResult::kUnwritable)
      << "a folder cannot be replaced by a file";
  EXPECT_THAT(problem, StartsWith("cannot write " + taken + ": "));
  // Names lists what is in the folder after the failed saves, so a leftover temporary file would
  // appear as a third entry.
  EXPECT_THAT(folder.Names(), ::testing::UnorderedElementsAre("old.scene", "taken.scene"))
      << "no temporary file is left behind";
}

TEST_F(SceneFileTest, ILoadKeepsTheObjectInsideItsOwnChunk) {
  // The two leaves are first laid side by side, 6 and 9 bytes. Setting the first one's length to
  // all 15 bytes and marking it as holding chunks turns the second into its child.
  Bytes bytes = Join({LeafChunk(0x0A00, {}), LeafChunk(0x0B00, {1, 2, 3})});
  SetChunkLengthField(bytes, 0, (uint32_t)bytes.size() | kChunkHoldsChunks);
  SceneChunkReader reader(bytes.data(), bytes.size());
  ASSERT_EQ(reader.OpenChunk(), SceneChunkResult::kOk);  // the object's chunk, opened by the host
  // The depth at this moment is the floor for the object: it may open and close chunks above it
  // but not the one already open.
  ChunkLoad load(reader);
  EXPECT_EQ(load.CurChunkID(), 0) << "no chunk of the object's is open yet";
  EXPECT_EQ(load.CloseChunk(), IO_ERROR) << "the host's chunk is not the object's to close";
  ASSERT_EQ(load.OpenChunk(), IO_OK);
  EXPECT_EQ(load.CurChunkID(), 0x0B00);
  unsigned char read[4] = {};
  ULONG count = 0;
  // A short read is an error to the object, but the three bytes there are do get counted, so the
  // caller can tell how far it came.
  EXPECT_EQ(load.Read(read, 4, &count), IO_ERROR) << "fewer bytes than asked";
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(load.OpenChunk(), IO_END);
  // Closes what the object left open and stops at the host's chunk, so the host can go on from a
  // known depth.
  load.CloseOpenChunks();
  EXPECT_EQ(reader.Depth(), 1) << "back in the object's chunk";
  EXPECT_EQ(load.OpenChunk(), IO_END);
  SceneChunkError error;
  // The refused close and the short read were the object's mistakes. They do not make the file
  // itself count as broken.
  EXPECT_TRUE(load.Sound(error));
}

// The host's mesh reader checks every record before the mesh takes it.
TEST_F(SceneFileTest, BrokenMeshDataIsRefusedWithTheMeshLeftEmpty) {
  // Three vertices, so 0 to 2 are the valid corners. Most rows put this chunk first to get past
  // the vertex checks and reach the fault they are about.
  const Bytes vertices = LeafChunk(kMeshVerticesChunk, Bytes(3 * kMeshPointSize, 0));
  const Bytes face = BytesOf(Face());  // corners 0, 0, 0
  Face farFace;
  // The first two corners are valid and only the last is one too high, so checking just the first
  // corner would miss it.
  farFace.setVerts(0, 1, 3);
  struct Row {
    const char* what;
    Bytes data;
    const char* message;
  };
  // Sizes follow from the records: 13 bytes are one 12-byte vertex and a stray byte, and 24 bytes
  // are two texture faces where the mesh has one face. A selection takes one bit per vertex,
  // rounded up to whole bytes, so 3 bits need 1 byte and 2 are refused.
  const Row rows[] = {
      {"a partial vertex", LeafChunk(kMeshVerticesChunk, Bytes(13, 0)),
       "mesh chunk 0x4D01 of 13 bytes is not a whole number of 12-byte vertices"},
      {"a face past the vertices", Join({vertices, LeafChunk(kMeshFacesChunk, BytesOf(farFace))}),
       "face 0 names vertex 3 of 3"},
      {"texture faces not one per face",
       Join({vertices, LeafChunk(kMeshFacesChunk, face),
             LeafChunk(kMeshTextureVerticesChunk, Bytes(12, 0)),
             LeafChunk(kMeshTextureFacesChunk, Bytes(24, 0))}),
       "2 texture faces for 1 faces"},
      {"a texture face past the texture vertices",
       Join({vertices, LeafChunk(kMeshFacesChunk, face),
             LeafChunk(kMeshTextureVerticesChunk, Bytes(12, 0)),
             LeafChunk(kMeshTextureFacesChunk, BytesOf(TVFace(0, 0, 1)))}),
       "texture face 0 names texture vertex 1 of 1"},
      {"a colour face past the colour vertices",
       Join({vertices, LeafChunk(kMeshFacesChunk, face),
             LeafChunk(kMeshColorVerticesChunk, Bytes(12, 0)),
             LeafChunk(kMeshColorFacesChunk, BytesOf(TVFace(0, 2, 0)))}),
       "colour face 0 names colour vertex 2 of 1"},
      {"a selection of the wrong size",
       Join({vertices, LeafChunk(kMeshVertexSelectionChunk, {1, 0})}),
       "holds 2 bytes; 3 bits take 1"},
  };
  for (const Row& row : rows) {
    // Wraps the row's data in a chunk with id 0, whose length adds the 6 bytes of its own header.
    // ReadMeshChunks expects that outer chunk to be open already.
    Bytes bytes =
        Join({Bytes{0, 0}, BytesOf((uint32_t)(row.data.size() + 6) | kChunkHoldsChunks), row.data});
    SceneChunkReader reader(bytes.data(), bytes.size());
    reader.OpenChunk();
    // Starting from a full mesh shows that a failed read clears what was there; an empty one would
    // pass the last check even if the reader left it untouched.
    Mesh mesh = FullMesh();
    std::string problem;
    EXPECT_NE(ReadMeshChunks(reader, mesh, problem), MeshChunksResult::kOk) << row.what;
    EXPECT_THAT(problem, HasSubstr(row.message)) << row.what;
    // Counts cannot be negative in a sound mesh, so a sum of 0 means that all three are 0.
    EXPECT_EQ(mesh.numVerts + mesh.numFaces + mesh.numTVerts, 0) << row.what;
  }
}

TEST_F(SceneFileTest, NewNodesAreNumberedPerBaseNameAboveTheLoadedOnes) {
  EXPECT_STREQ(host.ip.CreateObjectNode(CreateNewTriObject())->GetName(), "Mesh01");
  EXPECT_STREQ(host.ip.CreateObjectNode(new LightObject)->GetName(), "Light01");
  INode* second = host.ip.CreateObjectNode(CreateNewTriObject());
  EXPECT_STREQ(second->GetName(), "Mesh02");
  // Deleting Mesh02 does not free its number: the next mesh becomes 03. Lights are counted apart,
  // as Light01 after Mesh01 shows.
  second->Delete(0, 0);
  EXPECT_STREQ(host.ip.CreateObjectNode(CreateNewTriObject())->GetName(), "Mesh03")
      << "a number once handed out is not handed out again";

  host.scene.ReplaceNodes(none);
  // Mesh07 raises the count for "Mesh" to 7. Mesh7b does not end in a digit and "Light" has no
  // number, so neither moves a count.
  host.scene.AddNode(CreateNewTriObject(), "Mesh07");
  host.scene.AddNode(CreateNewTriObject(), "Mesh7b");
  host.scene.AddNode(new LightObject, "Light");
  Bytes bytes = SavedScene();
  // A new host has handed out no numbers yet, so Mesh08 can only follow from the loaded name
  // Mesh07. The plain "Light" leaves 01 free for the first new light.
  Host fresh;
  SceneObjectClasses freshClasses(fresh.plugins);
  SceneFileReport report;
  ASSERT_EQ(LoadSceneBytes(bytes, freshClasses, fresh.scene, report), SceneFileResult::kOk);
  EXPECT_STREQ(fresh.ip.CreateObjectNode(CreateNewTriObject())->GetName(), "Mesh08");
  EXPECT_STREQ(fresh.ip.CreateObjectNode(new LightObject)->GetName(), "Light01");
}
