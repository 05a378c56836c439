// The host's create mode with a probe helper class of this program, whose creation callback
// records each event and answers as the test says: which real mouse messages of a viewport
// window become which events, when the node is made, and how each creation ends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host_test.h"
#include "hostsdk/mouse.h"
#include "panels/create_mode.h"
#include "viewport/viewport_input.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {
// What the probe objects saw, in order: "FREEMOVE 0 (5,5)", "begin 1 flags=1", "deleted 1".
std::vector<std::string> probeLog;
// The callback's answer to an event; by default the release of the first drag ends it.
std::function<int(int msg, int point)> probeAnswer;

// Points are counted from 0, so the press of a drag is point 0 and its release is point 1, the one
// that stops the creation.
int DefaultAnswer(int msg, int point) {
  if (msg == MOUSE_ABORT) return CREATE_ABORT;
  return msg == MOUSE_POINT && point == 1 ? CREATE_STOP : CREATE_CONTINUE;
}

const char* EventName(int msg) {
  switch (msg) {
    case MOUSE_ABORT: return "ABORT";
    case MOUSE_POINT: return "POINT";
    case MOUSE_MOVE: return "MOVE";
    case MOUSE_FREEMOVE: return "FREEMOVE";
    default: return "OTHER";
  }
}

class ProbeCallBack : public CreateMouseCallBack {
 public:
  // Moves the node to the cursor's pixel, so that the test sees the transform taken.
  int proc(ViewExp*, int msg, int point, int, IPoint2 m, Matrix3& mat) override {
    // The event is logged before the answer is worked out, so an event that ends the creation
    // still comes before the "end" and "begin" lines it causes.
    probeLog.push_back(std::string(EventName(msg)) + " " + std::to_string(point) + " (" +
                       std::to_string(m.x) + "," + std::to_string(m.y) + ")");
    mat.SetTrans(Point3((float)m.x, (float)m.y, 0.0f));
    return probeAnswer ? probeAnswer(msg, point) : DefaultAnswer(msg, point);
  }
};

// One callback serves all the probes, as it keeps no state of its own. Its log lines therefore
// carry no object number; the "begin", "end" and "deleted" lines around them tell which probe was
// current.
ProbeCallBack probeCallBack;
// Counts the probes made and so is also the number of the newest one. The tests use it to predict
// the log.
int probesMade = 0;

class ProbeHelper : public HelperObject {
 public:
  ProbeHelper() : number(++probesMade) {}
  // The destructor writes to the log, which lets a test see when the host destroys an object and
  // in what order relative to starting the next one.
  ~ProbeHelper() override { probeLog.push_back("deleted " + std::to_string(number)); }
  void GetClassName(CStr& s) override { s = "ProbeHelper"; }
  void InitNodeName(CStr& s) override { s = "Probe"; }
  CreateMouseCallBack* GetCreateMouseCallBack() override { return &probeCallBack; }
  // The flags are logged as plain numbers. The value 1 means creation here but removal of the user
  // interface in EndEditParams, so it has to be read together with the word before it.
  void BeginEditParams(IObjParam*, ULONG flags, Animatable*) override {
    probeLog.push_back("begin " + std::to_string(number) + " flags=" + std::to_string(flags));
  }
  void EndEditParams(IObjParam*, ULONG flags, Animatable*) override {
    probeLog.push_back("end " + std::to_string(number) + " flags=" + std::to_string(flags));
  }
  const int number;
};

class ProbeClassDesc : public ClassDesc {
 public:
  int IsPublic() override { return 1; }
  // The pointer travels as void*, which forgets its type. Converting to Object* first fixes which
  // base class address is handed over, so the receiver can cast it back to that same type.
  void* Create(BOOL) override { return static_cast<Object*>(new ProbeHelper); }
  const char* ClassName() override { return "ProbeHelper"; }
  SClass_ID SuperClassID() override { return HELPER_CLASS_ID; }
  Class_ID ClassID() override { return Class_ID(0x1234, 0x5678); }
  const char* Category() override { return "Probe Helpers"; }
};

ProbeClassDesc probeClass;

class CreateModeTest : public HostTest {
 protected:
  void SetUp() override {
    // The log, the answer and the counter are globals that outlive a test, so they are reset
    // before Start. Start makes probe 1 and logs "begin 1 flags=1"; clearing afterwards would lose
    // that line and the numbering.
    probeLog.clear();
    probeAnswer = nullptr;
    probesMade = 0;
    ASSERT_TRUE(SizeViewports(host.windows, host.viewports, 200, 200));
    ASSERT_TRUE(host.createMode.Start(&probeClass));
    top = host.viewports.Window(0);
  }
  // The log so far, and the log cleared.
  std::vector<std::string> TakeLog() {
    std::vector<std::string> taken = probeLog;
    probeLog.clear();
    return taken;
  }

  HWND top = nullptr;
};
}  // namespace

TEST_F(CreateModeTest, APressDragAndReleaseAreOnePointAfterAnother) {
  EXPECT_THAT(TakeLog(), ElementsAre("begin 1 flags=1")) << "BEGIN_EDIT_CREATE";
  // With no creation under way and the button up, a move is a FREEMOVE at point 0 and makes no
  // node.
  MoveMouseIn(top, 5, 5, false);
  PressLeftIn(top, 10, 20);
  ASSERT_EQ(host.scene.Nodes().size(), 1u) << "the node comes with the first point";
  HostNode* node = host.scene.Nodes()[0];
  EXPECT_STREQ(node->GetName(), "Probe01");
  EXPECT_TRUE(node->GetNodeTM(0, nullptr).GetTrans() == Point3(10, 20, 0))
      << "with the transform the callback set";
  // The node holds the very object that was waiting since Start, not a second one made for it.
  EXPECT_EQ(node->GetObjectRef(), host.createMode.WaitingObject());
  MoveMouseIn(top, 12, 20, true);
  MoveMouseIn(top, 14, 21, true);
  ReleaseLeftIn(top, 15, 22);
  // Moves carry the number of the point still to come, hence MOVE 1 between POINT 0 and POINT 1.
  // After the stop, probe 1 ends with flags 0, because the mode goes on, and probe 2 begins at
  // once.
  EXPECT_THAT(TakeLog(),
              ElementsAre("FREEMOVE 0 (5,5)", "POINT 0 (10,20)", "MOVE 1 (12,20)", "MOVE 1 (14,21)",
                          "POINT 1 (15,22)", "end 1 flags=0", "begin 2 flags=1"));
  EXPECT_TRUE(node->GetNodeTM(0, nullptr).GetTrans() == Point3(15, 22, 0));
  EXPECT_THAT(host.createMode.MadeNodes(), ElementsAre(node));
  EXPECT_THAT(host.scene.Selection(), IsEmpty()) << "creation selects nothing";
  MoveMouseIn(top, 30, 30, false);
  EXPECT_THAT(TakeLog(), ElementsAre("FREEMOVE 0 (30,30)")) << "the next object waits";
}

// Every way of giving up a creation, at every stage: the node and its object go, the next
// object of the class waits, and the rest of the press reaches no object.
TEST_F(CreateModeTest, AnAbortDeletesTheNodeAndStartsTheNextObject) {
  struct Row {
    const char* name;
    bool press, move;  // before the abort
    std::function<void()> abort;
    const char* event;
  };
  const Row rows[] = {
      {"a right click before the press", false, false, [&] { RightClickIn(top, 3, 3, false); },
       "ABORT 0 (3,3)"},
      {"a right click right after the press", true, false, [&] { RightClickIn(top, 10, 10, true); },
       "ABORT 1 (10,10)"},
      {"a right click during the drag", true, true, [&] { RightClickIn(top, 12, 10, true); },
       "ABORT 1 (12,10)"},
      {"Escape during the drag", true, true, [&] { PressEscapeIn(top); }, "ABORT 1 (12,10)"},
      {"the mouse taken by another window", true, true,
       [&] {
         // Another window taking the capture makes Windows tell the viewport window that it lost
         // it, which has to count as an abort. The release leaves no window holding the mouse for
         // the steps that follow. The event carries no position of its own, so the last one of the
         // drag, (12,10), is expected.
         SetCapture(host.windows.Main());
         ReleaseCapture();
       },
       "ABORT 1 (12,10)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TakeLog();
    // Read before the mouse events, while the waiting probe is still the newest. In the first row
    // this is 1, and after the abort probesMade is 2, giving "end 1", "begin 2", "deleted 1".
    // Later rows go on from the number the previous row reached.
    std::string aborted = std::to_string(probesMade);
    if (row.press) PressLeftIn(top, 10, 10);
    if (row.move) MoveMouseIn(top, 12, 10, true);
    row.abort();
    MoveMouseIn(top, 15, 10, true);  // the rest of the press goes to no object
    ReleaseLeftIn(top, 20, 10);
    std::vector<std::string> log = TakeLog();
    // The iterator arithmetic below needs at least four entries, so a shorter log has to stop the
    // test here.
    ASSERT_GE(log.size(), 4u);
    // Comparing the end of the log also covers the move and release after the abort: had either
    // reached an object, its event would stand behind "deleted" and push the abort out of the last
    // four. The new object begins before the old one is deleted.
    EXPECT_THAT(
        std::vector<std::string>(log.end() - 4, log.end()),
        ElementsAre(row.event, "end " + aborted + " flags=0",
                    "begin " + std::to_string(probesMade) + " flags=1", "deleted " + aborted));
    EXPECT_THAT(host.scene.Nodes(), IsEmpty());
    EXPECT_TRUE(host.createMode.IsOn());
  }
  EXPECT_THAT(host.createMode.MadeNodes(), IsEmpty());
}

TEST_F(CreateModeTest, PointsGoOnWhileTheCallbackContinues) {
  // Stopping at point 3 asks for two full drags. Points are numbered through both of them: the
  // first press and release are 0 and 1, the second 2 and 3.
  probeAnswer = [](int msg, int point) {
    return msg == MOUSE_POINT && point == 3 ? CREATE_STOP : CREATE_CONTINUE;
  };
  TakeLog();
  PressLeftIn(top, 1, 1);
  ReleaseLeftIn(top, 2, 2);
  // The creation is still under way, so this is a MOVE and not a FREEMOVE, even with the button
  // up.
  MoveMouseIn(top, 3, 3, false);  // a second stage without the button
  PressLeftIn(top, 4, 4);
  ReleaseLeftIn(top, 5, 5);
  EXPECT_THAT(TakeLog(),
              ElementsAre("POINT 0 (1,1)", "POINT 1 (2,2)", "MOVE 2 (3,3)", "POINT 2 (4,4)",
                          "POINT 3 (5,5)", "end 1 flags=0", "begin 2 flags=1"));
  EXPECT_EQ(host.scene.Nodes().size(), 1u);
}

TEST_F(CreateModeTest, AStopEndsThePressSoThatTheReleaseStartsNothing) {
  // The press itself stops the creation. The node it made stays, while the drag and release
  // belonging to that press must not become events of probe 2.
  probeAnswer = [](int msg, int) { return msg == MOUSE_POINT ? CREATE_STOP : CREATE_CONTINUE; };
  TakeLog();
  PressLeftIn(top, 7, 7);
  MoveMouseIn(top, 8, 8, true);
  ReleaseLeftIn(top, 9, 9);
  EXPECT_THAT(TakeLog(), ElementsAre("POINT 0 (7,7)", "end 1 flags=0", "begin 2 flags=1"));
  EXPECT_EQ(host.scene.Nodes().size(), 1u);
}

TEST_F(CreateModeTest, ANodeTheHostCannotMakeEndsTheCreationAsAnAbort) {
  // The callback has already seen POINT 0 when making the node fails. It gets no ABORT event; only
  // the end, begin and delete sequence of an abort follows.
  host.ip.FailNodeCreationAt(1);
  TakeLog();
  PressLeftIn(top, 7, 7);
  EXPECT_THAT(TakeLog(),
              ElementsAre("POINT 0 (7,7)", "end 1 flags=0", "begin 2 flags=1", "deleted 1"));
  EXPECT_THAT(host.scene.Nodes(), IsEmpty());
}

TEST_F(CreateModeTest, LeavingRemovesTheUserInterfaceAndGivesTheMouseBackToSelection) {
  PressLeftIn(top, 100, 100);
  MoveMouseIn(top, 105, 100, true);
  // Drops the events of the unfinished drag, so that the next check sees only what End causes.
  TakeLog();
  host.createMode.End();
  // No probe 2 begins here, unlike after an abort, and the callback is sent no ABORT event.
  EXPECT_THAT(TakeLog(), ElementsAre("end 1 flags=1", "deleted 1"))
      << "END_EDIT_REMOVEUI, and the creation under way goes";
  EXPECT_THAT(host.scene.Nodes(), IsEmpty());
  EXPECT_FALSE(host.createMode.IsOn());
  // The selection check at the end needs a node in the scene. The empty log shows that the probe
  // no longer gets the mouse, and the empty selection that the click was handled as a selecting
  // click.
  AddMeshNode("Mesh", Mesh(), true);
  PressLeftIn(top, 5, 5);
  ReleaseLeftIn(top, 5, 5);
  EXPECT_THAT(probeLog, IsEmpty());
  EXPECT_THAT(host.scene.Selection(), IsEmpty()) << "a click on nothing clears the selection";
}

TEST_F(CreateModeTest, TheCreatePanelListsTheHelperClassesByCategory) {
  LoadBuildPlugins();
  std::vector<std::string> listed;
  for (const CreatableClass& entry : HelperClasses(host.plugins))
    listed.push_back(entry.category + ": " + entry.name);
  // The probe class is a public helper too, but it was passed straight to Start and is not in the
  // plug-in list, so it does not appear here.
  EXPECT_THAT(listed, ElementsAre("Vornak Helpers: DummyHelper"));
  // An unknown name makes the call fail, yet the mode that SetUp started is ended all the same.
  EXPECT_FALSE(host.StartCreateMode("Vornak Helpers", "NoSuchHelper"));
  EXPECT_FALSE(host.createMode.IsOn()) << "the probe's create mode ended first";
}
