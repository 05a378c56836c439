// DummyHelpers in the host's scene files: saved and loaded through their own Save and Load.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fennock/dummy_helper_ids.h"
#include "fennock_fixture.h"
#include "mesh_builders.h"
#include "scene/scene_file.h"
#include "scene/scene_objects.h"
#include "scene/transforms.h"
#include "temp_files.h"

using ::testing::HasSubstr;

namespace {
class HelperSceneFileTest : public FennockTest {};

// The class id under which the hand-built scenes below store a helper; the loader finds the
// plug-in's class by both halves, so both must match the ones the plug-in registers.
const Class_ID kDummyHelper(kDummyHelperClassIdA, kDummyHelperClassIdB);
}  // namespace

// Saves from the fixture's host and loads into a second host with plug-ins of its own, so whatever
// the checks find can only have come through the file. The nodes are checked by position, which
// makes the order of creation part of what must survive.
TEST_F(HelperSceneFileTest, HelpersAndMeshesRoundTripThroughAFile) {
  const HelperFields sphere = {1, 0, 12.5f, 30.0f, Point3(1.0f, 0.0f, 0.0f), 1};
  Object* helper = NewHelper();
  ASSERT_EQ(Load(helper, FieldChunks(sphere)), IO_OK);
  made.back().release();  // the scene owns it from here on
  INode* first = host.ip.CreateObjectNode(helper);
  Matrix3 tm;
  tm.SetTrans(Point3(5, 6, 7));
  first->SetNodeTM(0, tm);
  host.scene.Select(static_cast<HostNode*>(first));
  // This helper is never given other fields, so after loading it must still show the initial ones,
  // while the first shows those of sphere.
  host.ip.CreateObjectNode(static_cast<Object*>(descriptor->Create(FALSE)));
  AddMeshNode("Box", MakeMesh(3, {{0, 1, 2, 4}}), false);

  TempFolder folder;
  const std::string path = folder.File("helpers.scene");
  SceneObjectClasses classes(host.plugins);
  std::string problem;
  ASSERT_EQ(SaveSceneFile(host.scene, classes, path, problem), SceneFileResult::kOk) << problem;

  Host loaded;
  ASSERT_TRUE(loaded.LoadPlugins());
  SceneObjectClasses loadedClasses(loaded.plugins);
  SceneFileReport report;
  ASSERT_EQ(LoadSceneFile(path, loadedClasses, loaded.scene, report), SceneFileResult::kOk)
      << report.problem;
  std::vector<HostNode*> nodes = loaded.scene.Nodes();
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_STREQ(nodes[0]->GetName(), "Dummy01");
  EXPECT_STREQ(nodes[1]->GetName(), "Dummy02");
  EXPECT_EQ(MatrixText(nodes[0]->GetNodeTM(0, nullptr)), MatrixText(tm));
  EXPECT_TRUE(nodes[0]->Selected());
  EXPECT_EQ(Fields(nodes[0]->GetObjectRef()), sphere);
  EXPECT_EQ(Fields(nodes[1]->GetObjectRef()), InitialFields());
  EXPECT_EQ(MeshOf(nodes[2]).getFaceMtlIndex(0), 4);
  EXPECT_EQ(report.nodes[0].className, "DummyHelper");
  EXPECT_STREQ(
      loaded.ip.CreateObjectNode(static_cast<Object*>(descriptor->Create(FALSE)))->GetName(),
      "Dummy03")
      << "new helpers are numbered above the loaded ones";
}

// A chunk of the wrong length costs only its own field: the load still succeeds, the edge length
// becomes 0 and every other field keeps its stored value.
TEST_F(HelperSceneFileTest, AStoredEdgeLengthOfTwoBytesLoadsAsTheClassDefault) {
  const HelperFields stored = {0, 0, 12.5f, 7.5f, Point3(0.0f, 1.0f, 0.0f), 1};
  Bytes data = FieldChunksWithATwoByteEdgeLength(stored);
  SceneObjectClasses classes(host.plugins);
  SceneFileReport report;
  ASSERT_EQ(LoadSceneBytes(SceneWithObject("Short", HELPER_CLASS_ID, kDummyHelper, data), classes,
                           host.scene, report),
            SceneFileResult::kOk)
      << report.problem;
  ASSERT_EQ(host.scene.Nodes().size(), 1u);
  HelperFields expected = stored;
  expected.edgeLength = 0.0f;
  EXPECT_EQ(Fields(host.scene.Nodes()[0]->GetObjectRef()), expected);
}

// The first half of the id is the real one and only the second differs, so a lookup by the first
// half alone would wrongly find DummyHelper. The problem text must name the node and the whole id,
// so that a user can tell which plug-in is needed.
TEST_F(HelperSceneFileTest, AHelperWithoutAPlugInThatProvidesItIsLeftOut) {
  Bytes bytes = SceneWithObject("Lost", HELPER_CLASS_ID, Class_ID(kDummyHelperClassIdA, 1),
                                FieldChunks(InitialFields()));
  SceneObjectClasses classes(host.plugins);
  SceneFileReport report;
  EXPECT_EQ(LoadSceneBytes(bytes, classes, host.scene, report), SceneFileResult::kNodesRefused);
  EXPECT_THAT(report.problem, HasSubstr("node \"Lost\" holds an object of class 0x00000050 "
                                        "(0x3B6B1D39, 0x00000001)"));
}

// Each load goes into the scene that already holds a helper, so a loader that added or cleared
// nodes before it had read everything would be caught at some cut.
TEST_F(HelperSceneFileTest, AHelperSceneCutAtAnyByteIsRefusedAndTheSceneStaysAsItWas) {
  host.ip.CreateObjectNode(static_cast<Object*>(descriptor->Create(FALSE)));
  SceneObjectClasses classes(host.plugins);
  Bytes sound;
  std::string problem;
  ASSERT_EQ(WriteSceneBytes(host.scene, classes, sound, problem), SceneFileResult::kOk);
  // Kept as a pointer because the last check is on identity: an equal node built anew in its place
  // would fail it.
  HostNode* before = host.scene.Nodes()[0];
  // Starts with empty input and stops one byte short of the full size, since the uncut bytes are a
  // valid scene.
  for (size_t size = 0; size < sound.size(); size++) {
    SceneFileReport report;
    ASSERT_EQ(
        LoadSceneBytes(Bytes(sound.begin(), sound.begin() + size), classes, host.scene, report),
        SceneFileResult::kBroken)
        << "cut at " << size;
    EXPECT_THAT(report.problem, ::testing::StartsWith("offset ")) << "cut at " << size;
  }
  ASSERT_EQ(host.scene.Nodes().size(), 1u);
  EXPECT_EQ(host.scene.Nodes()[0], before);
}
