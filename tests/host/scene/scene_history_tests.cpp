// Undo and redo through scene-file snapshots: each change becomes a step named for it, undoing
// gives back the scene's bytes, selection and wire colours as they were, plug-in objects are made
// again through their classes, and the steps are bounded.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host_test.h"
#include "mesh_builders.h"
#include "scene/scene_history.h"
#include "scene/scene_objects.h"

using ::testing::ElementsAre;

namespace {
// Edits a small scene, records the edits as named steps and checks what undo and redo bring back.
// SetUp gives each test a mesh node "Tri" and a plug-in helper "Dummy01". A history takes its
// opening state from Reset; after that the scene is edited directly, and Record turns what has
// changed since into one step. Bytes, Names and Selected read the scene out as plain values, so
// states can be compared across restores without holding node pointers.
class SceneHistoryTest : public HostTest {
 protected:
  SceneHistoryTest() : classes(host.plugins) {}
  void SetUp() override {
    LoadBuildPlugins();
    host.scene.AddNode(NewEditableMesh(MakeMesh(3, {{0, 1, 2, 0}})), "Tri");
    AddHelper("Dummy01");
  }
  HostNode* AddHelper(const std::string& name) {
    const LoadedPlugin* fennock = host.plugins.Find("fennock");
    if (!fennock) return nullptr;
    Object* helper = static_cast<Object*>(fennock->classDesc->Create(FALSE));
    return host.scene.AddNode(helper, name);
  }
  std::vector<uint8_t> Bytes() {
    SceneSnapshot snapshot;
    std::string problem;
    // A function that returns a value cannot use ASSERT, so a failed snapshot is reported here and
    // the test goes on.
    EXPECT_TRUE(TakeSceneSnapshot(host.scene, classes, snapshot, problem)) << problem;
    return snapshot.bytes;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (HostNode* node : host.scene.Nodes()) names.push_back(node->GetName());
    return names;
  }
  std::vector<std::string> Selected() const {
    std::vector<std::string> names;
    for (HostNode* node : host.scene.Selection()) names.push_back(node->GetName());
    return names;
  }
  void MoveTo(const char* name, const Point3& at) {
    Matrix3 tm;
    tm.SetTrans(at);
    // This sets the position rather than adding to it: moving to x = 1 and then to x = 2 ends at
    // 2.
    host.scene.FindNode(name)->PlaceNodeTM(tm);
  }

  SceneObjectClasses classes;
  std::string problem;
};
}  // namespace

TEST_F(SceneHistoryTest, UndoAndRedoWalkThroughTheChangesByTheirNames) {
  SceneHistory history;
  history.Reset(host.scene, classes);
  std::vector<uint8_t> opened = Bytes();
  host.scene.Select(host.scene.FindNode("Dummy01"));
  EXPECT_FALSE(history.Record(host.scene, classes, "Select")) << "a selection is no change";
  EXPECT_FALSE(history.CanUndo());

  MoveTo("Dummy01", Point3(10, 0, 0));
  ASSERT_TRUE(history.Record(host.scene, classes, "Move"));
  // Colour, selection and a new helper all change before the next Record, so one undo has to take
  // back all three.
  host.scene.FindNode("Tri")->SetWireColor(Point3(1, 0, 0));
  host.scene.ClearSelection();
  host.scene.Select(host.scene.FindNode("Tri"));
  AddHelper("Dummy02");
  ASSERT_TRUE(history.Record(host.scene, classes, "Create DummyHelper"));
  std::vector<uint8_t> last = Bytes();
  EXPECT_EQ(history.UndoName(), "Create DummyHelper");

  ASSERT_TRUE(history.Undo(host.scene, classes, problem)) << problem;
  EXPECT_THAT(Names(), ElementsAre("Tri", "Dummy01"));
  EXPECT_EQ(history.UndoName(), "Move");
  EXPECT_EQ(history.RedoName(), "Create DummyHelper");
  ASSERT_TRUE(history.Undo(host.scene, classes, problem)) << problem;
  EXPECT_EQ(Bytes(), opened);
  // Reset ran before Dummy01 was selected, so this selection was picked up later, even though the
  // Record made for it returned false.
  EXPECT_THAT(Selected(), ElementsAre("Dummy01")) << "as it was when the move began";
  EXPECT_FALSE(history.Undo(host.scene, classes, problem));

  ASSERT_TRUE(history.Redo(host.scene, classes, problem)) << problem;
  ASSERT_TRUE(history.Redo(host.scene, classes, problem)) << problem;
  EXPECT_EQ(Bytes(), last);
  EXPECT_THAT(Selected(), ElementsAre("Tri"));
  EXPECT_EQ(host.scene.FindNode("Tri")->WireColor(), Point3(1, 0, 0));
  EXPECT_FALSE(history.CanRedo());

  // A new change after an undo drops what could be redone.
  ASSERT_TRUE(history.Undo(host.scene, classes, problem));
  MoveTo("Tri", Point3(0, 5, 0));
  ASSERT_TRUE(history.Record(host.scene, classes, "Move"));
  EXPECT_FALSE(history.CanRedo());
  // The undo left one step, and the new move makes two: steps that share the name "Move" are not
  // merged.
  EXPECT_EQ(history.UndoCount(), 2u);
}

TEST_F(SceneHistoryTest, TheOldestStepsGoBeyondTheBound) {
  SceneHistory history(3);
  history.Reset(host.scene, classes);
  for (int i = 1; i <= 5; i++) {
    MoveTo("Tri", Point3((float)i, 0, 0));
    ASSERT_TRUE(history.Record(host.scene, classes, "Move " + std::to_string(i)));
  }
  EXPECT_EQ(history.UndoCount(), 3u);
  while (history.CanUndo()) ASSERT_TRUE(history.Undo(host.scene, classes, problem));
  // Five moves with room for three steps keep moves 3, 4 and 5, so undoing everything stops at x =
  // 2, where move 2 left the node, and not at the opening position.
  EXPECT_EQ(host.scene.FindNode("Tri")->GetNodeTM(0, nullptr).GetTrans(), Point3(2, 0, 0));
  EXPECT_EQ(history.RedoName(), "Move 3");

  SceneHistory small(100, 1);  // no room for any step beside the current state
  small.Reset(host.scene, classes);
  MoveTo("Tri", Point3(9, 0, 0));
  small.Record(host.scene, classes, "Move");
  EXPECT_FALSE(small.CanUndo());
}
