// plughost scene create-dummy: helpers made by mouse drags in the real viewport window of the
// command-line host, with the rollup set up first, and saved in the scene file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "fennock/resource.h"
#include "rollup_fixture.h"
#include "run_program.h"
#include "temp_files.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {
// Each test works on one scene file in its own temporary folder: Create drives the drags through
// plughost and Dump reads back what was saved, so the printed answer and the file can be checked
// apart.
class CreateDummyCliTest : public ::testing::Test {
 protected:
  ProgramRun Scene(const std::string& arguments) {
    return RunProgram("plughost.exe scene " + arguments);
  }
  ProgramRun Create(const std::string& options) {
    return Scene("create-dummy \"" + scene + "\" " + options);
  }
  std::string Dump() {
    ProgramRun run = Scene("dump \"" + scene + "\"");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    return run.output;
  }
  // Nine significant digits tell any two different floats apart, so equal texts mean equal values,
  // with no tolerance.
  static std::string FloatText(float value) {
    char text[32];
    snprintf(text, sizeof(text), "%.9g", (double)value);
    return text;
  }

  TempFolder folder;
  // Members are initialised in the order they are declared, so folder has to stay above scene,
  // which takes its path from it.
  const std::string scene = folder.File("s.scene");
};
}  // namespace

TEST_F(CreateDummyCliTest, ATenPixelDragAtZoomOneMakesAnEdgeOfTheFloatProduct) {
  // The drag starts at the centre of a 200x200 view, which is the world origin, hence position 0 0
  // 0.
  ProgramRun run = Create("--view top --size 200x200 --zoom 1 --drag 100,100 110,100");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::string edge = FloatText(EdgeOfDrag(10));
  // The literal checks EdgeOfDrag itself. The float nearest to 14.1 would print as 14.1000004;
  // this value is the float one step below it.
  EXPECT_EQ(edge, "14.0999994");
  EXPECT_EQ(run.output, "Dummy01  position 0 0 0  edgeLength " + edge + "  spinner " +
                            IdText(IDC_EDGE_LENGTH_SPINNER) + " " + edge + "\n");
  std::string dump = Dump();
  EXPECT_THAT(dump, HasSubstr("node \"Dummy01\"  class DummyHelper"));
  EXPECT_THAT(dump, HasSubstr("position 0 0 0"));
  EXPECT_THAT(dump, HasSubstr("edgeLength " + edge + "\n"));
}

// One stay in create mode: the rollup set before the first drag; the second dummy takes shape,
// box state and colour from the class defaults it set, and its tripod at length 20 as every new
// dummy does.
TEST_F(CreateDummyCliTest, TheSecondDummyStartsFromTheDefaultsTheRollupSet) {
  // Both drags belong to one run, since the defaults set by the rollup are to reach the second
  // dummy without being given again.
  ProgramRun run = Create(
      "--sphere --no-box --no-tripod --axis 5 --pick-color 255,0,0 --size 200x200 "
      "--drag 100,100 120,100 --drag 50,50 60,60");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_THAT(run.output,
              StartsWith("Dummy01  position 0 0 0  edgeLength " + FloatText(EdgeOfDrag(20)) +
                         "  spinner " + IdText(IDC_EDGE_LENGTH_SPINNER) + " "));
  // The second drag starts 50 pixels left of the centre and 50 above it. At one unit a pixel, with
  // window y running down and world y up, that is (-50, 50).
  EXPECT_THAT(run.output, HasSubstr("\nDummy02  position -50 50 0  edgeLength "));
  std::string dump = Dump();
  size_t second = dump.find("node \"Dummy02\"");
  ASSERT_NE(second, std::string::npos) << dump;
  // The dump is cut at the second node, so that a field found in one half cannot stand in for the
  // same field missing from the other.
  const std::string first = dump.substr(0, second), next = dump.substr(second);
  for (const std::string& node : {first, next}) {
    EXPECT_THAT(node, HasSubstr("objectType 1 (sphere)"));
    EXPECT_THAT(node, HasSubstr("showBoundingObject 0"));
    EXPECT_THAT(node, HasSubstr("objectColor 1 0 0"));
  }
  EXPECT_THAT(first, HasSubstr("showAxisTripod 0"));
  EXPECT_THAT(first, HasSubstr("axisLength 5\n"));
  EXPECT_THAT(next, HasSubstr("showAxisTripod 1"));
  EXPECT_THAT(next, HasSubstr("axisLength 20\n"));
}

TEST_F(CreateDummyCliTest, GridSnappingPutsBothPointsOnTheGrid) {
  // Unsnapped, the press would be at (3, 4) and the release at (18, 0), about 15.5 apart. Snapped,
  // they are (0, 0) and (20, 0), so the edge is that of a 20 pixel drag.
  ProgramRun run = Create("--size 200x200 --grid-snap --drag 103,96 118,100");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_THAT(run.output,
              StartsWith("Dummy01  position 0 0 0  edgeLength " + FloatText(EdgeOfDrag(20))));
}

TEST_F(CreateDummyCliTest, AbortedDragsAddNothingAndLeaveTheFileAsItWas) {
  ASSERT_EQ(Scene("add-dummy \"" + scene + "\" --size 3").exitCode, 0);
  const std::string before = ReadTextFile(scene);
  // One --abort covers both drags, so neither may leave a dummy behind.
  ProgramRun run = Create("--abort --drag 100,100 120,100 --drag 50,50 60,60");
  // The usage is correct and just the result is missing, so the exit code is 1 and not the 2 of
  // bad usage.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output, "");
  EXPECT_THAT(run.errors, StartsWith("plughost: scene create-dummy: no dummy was made"));
  EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "one line: " << run.errors;
  EXPECT_EQ(ReadTextFile(scene), before);
  EXPECT_THAT(Dump(), HasSubstr(": 1 node\n"));
  // Without a scene to begin with, an aborted run must not create one either.
  const std::string fresh = folder.File("fresh.scene");
  EXPECT_EQ(Scene("create-dummy \"" + fresh + "\" --abort --drag 100,100 120,100").exitCode, 1);
  EXPECT_EQ(GetFileAttributesA(fresh.c_str()), INVALID_FILE_ATTRIBUTES) << "no new file";
}

TEST_F(CreateDummyCliTest, BadUsageIsRefusedWithOneLineAndNoFile) {
  // Besides missing or incomplete arguments, the rows probe limits: a size of zero, a height of
  // 5000, a zoom of zero, a colour part of 256 and a negative axis length.
  const char* const rows[] = {
      "",
      "--drag 1,1",
      "--drag 1,1 2",
      "--drag 1,1 2,2 --view side",
      "--drag 1,1 2,2 --size 0x10",
      "--drag 1,1 2,2 --size 10x5000",
      "--drag 1,1 2,2 --zoom 0",
      "--drag 1,1 2,2 --pick-color 256,0,0",
      "--drag 1,1 2,2 --pick-color 1,2",
      "--drag 1,1 2,2 --axis -1",
      "--drag 1,1 2,2 --frobnicate",
      "--drag 1,1 2,2 other.scene",
  };
  for (const char* options : rows) {
    SCOPED_TRACE(options);
    ProgramRun run = Create(options);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.errors, StartsWith("plughost: scene create-dummy: "));
    EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "one line: " << run.errors;
    // No row creates the scene first, so any text here would come from a refused command.
    EXPECT_EQ(ReadTextFile(scene), "") << "no file";
  }
}
