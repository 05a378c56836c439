// plughost scene render, pick, snap and bounds: helpers of the real fennock.dlo seen through the
// host's viewports from the command line, the pictures read back with the host's PNG reader.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "formats/image_file.h"
#include "hostsdk/graphics.h"
#include "run_program.h"
#include "scene_bytes.h"
#include "temp_files.h"
#include "viewport/pixel_canvas.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {
uint32_t Ui(int id) { return PackColor(GetUIColor(id)); }

// A picture read back from a PNG file, as 0x00RRGGBB pixels.
class Picture {
 public:
  explicit Picture(const std::string& path) {
    std::string problem;
    read = ReadPng16(path, image, problem);
    EXPECT_TRUE(read) << path << ": " << problem;
  }
  bool Read() const { return read; }
  int Width() const { return image.width; }
  int Height() const { return image.height; }
  uint32_t At(int x, int y) const {
    if (!read || x < 0 || y < 0 || x >= image.width || y >= image.height) return 0xFFFFFFFF;
    const unsigned short* rgba = &image.rgba[((size_t)y * image.width + x) * 4];
    return (uint32_t)(rgba[0] / 257) << 16 | (uint32_t)(rgba[1] / 257) << 8 | rgba[2] / 257;
  }

 private:
  Image16 image;
  bool read = false;
};

class SceneViewCliTest : public ::testing::Test {
 protected:
  ProgramRun Scene(const std::string& arguments) {
    return RunProgram("plughost.exe scene " + arguments);
  }
  void AddDummy(const std::string& options) {
    ProgramRun added = Scene("add-dummy " + Quoted(scene) + " " + options);
    ASSERT_EQ(added.exitCode, 0) << options << ": " << added.errors;
  }
  // Renders the scene into out.png with these options and reads the picture back.
  Picture Render(const std::string& options) {
    ProgramRun run = Scene("render " + Quoted(scene) + " " + Quoted(picturePath) + " " + options);
    EXPECT_EQ(run.exitCode, 0) << options << ": " << run.errors;
    EXPECT_EQ(run.output, "");
    return Picture(picturePath);
  }
  // The names that plughost scene pick prints, checking that its exit code says whether any was.
  std::string Pick(const std::string& arguments) {
    ProgramRun run = Scene("pick " + Quoted(scene) + " " + arguments);
    EXPECT_EQ(run.exitCode, run.output.empty() ? 1 : 0) << arguments << ": " << run.errors;
    if (run.exitCode == 1) {
      EXPECT_EQ(run.errors, "plughost: scene pick: no node was hit\n");
    }
    return run.output;
  }
  // No file but the scene and what the test made itself: no temporary left behind.
  void ExpectNoPartialFiles() {
    for (const std::string& name : folder.Names())
      EXPECT_EQ(name.find(".partial"), std::string::npos) << "left behind: " << name;
  }

  TempFolder folder;
  const std::string scene = folder.File("s.scene");
  const std::string picturePath = folder.File("out.png");
  // A 20-unit cube helper at the origin in a 200 x 200 top view at zoom 0.5: the outline is the
  // square (80, 80)-(120, 120), the tripod runs from (100, 100) to (140, 100) and (100, 60).
  const std::string topView = "--view top --size 200x200 --zoom 0.5";
};
}  // namespace

TEST_F(SceneViewCliTest, ACubeIsRenderedOnItsSquareOfPixelsWithItsMarkerAtTheOrigin) {
  AddDummy("--size 20 --color 1,0.5,0.2");
  Picture picture = Render(topView);
  ASSERT_TRUE(picture.Read());
  EXPECT_EQ(picture.Width(), 200);
  EXPECT_EQ(picture.Height(), 200);
  const uint32_t cube = 0xFF8033;  // trunc(c x 255 + 0.5) of 1, 0.5, 0.2
  const uint32_t background = Ui(UI_COLOR_VIEWPORT_BACKGROUND);
  for (int i = 80; i <= 120; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(picture.At(i, 120), cube);
    EXPECT_EQ(picture.At(80, i), cube);
    if (i != 100) {  // the tripod's x and y shafts cross the right and top edges at 100
      EXPECT_EQ(picture.At(120, i), cube);
      EXPECT_EQ(picture.At(i, 80), cube);
      EXPECT_EQ(picture.At(i, 79), background);
      EXPECT_EQ(picture.At(121, i), background);
    }
    EXPECT_EQ(picture.At(79, i), background);
    EXPECT_EQ(picture.At(i, 121), background);
  }
  EXPECT_EQ(picture.At(90, 110), background) << "the square is hollow";
  const uint32_t marker = Ui(UI_COLOR_MARKER);
  for (int d = -3; d <= 3; d++) {
    EXPECT_EQ(picture.At(100 + d, 100 + d), marker) << d;
    EXPECT_EQ(picture.At(100 + d, 100 - d), marker) << d;
  }
  EXPECT_EQ(picture.At(101, 100), Ui(UI_COLOR_FROZEN)) << "the x shaft, beside the marker";
}

TEST_F(SceneViewCliTest, TheTripodIsFortyPixelsLongAtEveryZoom) {
  AddDummy("--no-box --axis 20");
  const uint32_t tripod = Ui(UI_COLOR_FROZEN), background = Ui(UI_COLOR_VIEWPORT_BACKGROUND);
  for (const char* zoom : {"0.5", "1", "4"}) {
    SCOPED_TRACE(zoom);
    Picture picture = Render(std::string("--view top --size 200x200 --zoom ") + zoom);
    for (int i = 4; i <= 40; i++) {
      EXPECT_EQ(picture.At(100 + i, 100), tripod) << "x shaft at " << i;
      EXPECT_EQ(picture.At(100, 100 - i), tripod) << "y shaft at " << i;
    }
    EXPECT_EQ(picture.At(141, 100), background);
    EXPECT_EQ(picture.At(100, 59), background);
  }
}

TEST_F(SceneViewCliTest, NamedNodesAreDrawnSelectedOrFrozenAndTheFileStaysAsItWas) {
  AddDummy("--size 20 --color 1,0,0 --name Left --at -30,0,0");
  AddDummy("--size 20 --color 1,0,0 --name Right --at 30,0,0");
  const Bytes before = FileBytes(scene);
  // Zoom 1 in 200 x 200: Left's bottom edge runs through (65, 110), Right's through (125, 110).
  struct Case {
    const char* options;
    uint32_t left, right;
  };
  const uint32_t own = 0xFF0000;
  const Case cases[] = {
      {"", own, own},
      {"--select Left", Ui(UI_COLOR_SELECTION), own},
      {"--freeze Right", own, Ui(UI_COLOR_FROZEN)},
      {"--select Right --freeze Left", Ui(UI_COLOR_FROZEN), Ui(UI_COLOR_SELECTION)},
      {"--select Right --freeze Right", own, Ui(UI_COLOR_SELECTION)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    Picture picture = Render(std::string("--size 200x200 --zoom 1 ") + c.options);
    EXPECT_EQ(picture.At(65, 110), c.left);
    EXPECT_EQ(picture.At(125, 110), c.right);
  }
  EXPECT_EQ(FileBytes(scene), before) << "render only reads the scene";
}

// --view all lays the four viewports out as the view panel does: Top and Front above, Left and
// Perspective below, two pixels of the panel between them. Each shows the helper's marker at its
// centre (the perspective view looks at the origin) and its name in its corner.
TEST_F(SceneViewCliTest, AllViewsAreTheViewPanelsFourViewportsInOnePicture) {
  AddDummy("--size 20 --no-tripod");
  Picture picture = Render("--view all --size 402x302 --zoom 1");
  ASSERT_TRUE(picture.Read());
  EXPECT_EQ(picture.Width(), 402);
  EXPECT_EQ(picture.Height(), 302);
  const int paneLeft[] = {0, 202, 0, 202}, paneTop[] = {0, 0, 152, 152};
  for (int i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    int centerX = paneLeft[i] + 100, centerY = paneTop[i] + 75;
    EXPECT_EQ(picture.At(centerX - 2, centerY - 2), Ui(UI_COLOR_MARKER));
    EXPECT_EQ(picture.At(centerX + 2, centerY - 2), Ui(UI_COLOR_MARKER));
    EXPECT_EQ(picture.At(paneLeft[i], paneTop[i]), Ui(UI_COLOR_VIEWPORT_BACKGROUND));
    EXPECT_EQ(picture.At(paneLeft[i] + 199, paneTop[i] + 149), Ui(UI_COLOR_VIEWPORT_BACKGROUND));
    int labelPixels = 0;
    for (int y = paneTop[i]; y < paneTop[i] + 16; y++)
      for (int x = paneLeft[i]; x < paneLeft[i] + 40; x++)
        labelPixels += picture.At(x, y) == Ui(UI_COLOR_VIEWPORT_LABEL);
    EXPECT_GT(labelPixels, 10) << "the view's name";
  }
  const uint32_t panel = GetSysColor(COLOR_3DDKSHADOW);
  const uint32_t gap = (uint32_t)GetRValue(panel) << 16 | GetGValue(panel) << 8 | GetBValue(panel);
  EXPECT_NE(gap, Ui(UI_COLOR_VIEWPORT_BACKGROUND));
  for (int y : {0, 100, 200, 301}) {
    EXPECT_EQ(picture.At(200, y), gap);
    EXPECT_EQ(picture.At(201, y), gap);
  }
  EXPECT_EQ(picture.At(100, 150), gap);
  EXPECT_EQ(picture.At(300, 151), gap);
  // Front sees the cube edge on: its outline is the square around the pane's centre.
  EXPECT_EQ(picture.At(302 - 10, 75 + 5), PackColor(Point3(0.5f, 0.5f, 0.5f)));
}

TEST_F(SceneViewCliTest, PointsAndAreasPickTheHelperAsTheViewportDoes) {
  AddDummy("--size 20");
  struct Case {
    const char* arguments;
    bool hit;
  };
  const Case cases[] = {
      {"90 120", true},    // on the bottom edge of the outline
      {"90 124", true},    // 4 pixels below it
      {"90 126", false},   // 6 pixels below it
      {"76 110", true},    // 4 pixels left of the left edge
      {"74 110", false},   // 6 pixels left of it
      {"90 114", false},   // 6 pixels inside the square, away from the tripod
      {"130 104", true},   // 4 pixels below the x shaft
      {"130 106", false},  // 6 pixels below it
      {"100 100", true},   // on the marker
      // A window holding the helper's whole box (72, 40)-(160, 128); one holding only the cube.
      {"60 30 --rect 170,140", true},
      {"170 140 --rect 60,30", true},
      {"60 30 --rect 130,140", false},
      // Crossing: a rectangle across the left edge; one inside the square off every line.
      {"75 85 --rect 85,95 --crossing", true},
      {"86 108 --rect 92,114 --crossing", false},
      {"86 108 --rect 92,114", false},
      // Circles: radius 90 around the origin holds the whole box, 50 does not.
      {"100 100 --circle 90", true},
      {"100 100 --circle 50", false},
      {"60 100 --circle 16 --crossing", true},  // with the tolerance it reaches the left edge
      {"60 100 --circle 14 --crossing", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    EXPECT_EQ(Pick(std::string(c.arguments) + " " + topView), c.hit ? "Dummy01\n" : "");
  }
}

TEST_F(SceneViewCliTest, PickPrintsEveryNodeHitInSceneOrder) {
  AddDummy("--size 20 --name Second");
  AddDummy("--size 20 --name First --at 0,0,50");  // above the other: the same outline in top
  AddDummy("--size 20 --name Aside --at 200,0,0");
  EXPECT_EQ(Pick("90 120 " + topView), "Second\nFirst\n");
  EXPECT_EQ(Pick("0 0 --rect 199,199 --crossing " + topView), "Second\nFirst\n");
  EXPECT_EQ(Pick("510 245 --view top"), "Aside\n") << "zoom 1 at 640 x 480 by default";
  EXPECT_EQ(Pick("90 120 --view front --size 200x200 --zoom 0.5"), "Second\n")
      << "front sees the two apart";
}

// The helper offers its origin: (5, 6, 7) lies at (325, 234) in the default top view.
TEST_F(SceneViewCliTest, SnapFindsTheHelpersOriginWithinTheStrength) {
  AddDummy("--size 20 --at 5,6,7");
  struct Case {
    const char* arguments;
    bool snaps;
  };
  const Case cases[] = {
      {"325 234", true},
      {"333 234", true},                // 8 pixels away: the default strength
      {"334 234", false},               // 9
      {"331 242 --strength 10", true},  // 10 pixels
      {"331 242 --strength 9", false},
      {"325 234 --in-plane", false},  // 7 units above the construction plane
      {"325 234 --strength 0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    ProgramRun run = Scene("snap " + Quoted(scene) + " " + c.arguments);
    EXPECT_EQ(run.exitCode, c.snaps ? 0 : 1) << run.errors;
    EXPECT_EQ(run.output, c.snaps ? "world: 5 6 7\nscreen: 325 234\n" : "");
    if (!c.snaps) {
      EXPECT_THAT(run.errors, StartsWith("plughost: scene snap: no snap point within"));
    }
  }
  AddDummy("--at 0,0,0 --name Flat");
  ProgramRun inPlane = Scene("snap " + Quoted(scene) + " 321 240 --in-plane");
  EXPECT_EQ(inPlane.exitCode, 0) << inPlane.errors;
  EXPECT_EQ(inPlane.output, "world: 0 0 0\nscreen: 320 240\n");
  ProgramRun front = Scene("snap " + Quoted(scene) + " 324 233 --view front --zoom 1");
  EXPECT_EQ(front.output, "world: 5 6 7\nscreen: 325 233\n") << "front: z up";
}

TEST_F(SceneViewCliTest, BoundsPrintTheWorldAndLocalBoxes) {
  AddDummy("--size 20 --at 5,6,7 --axis 20 --name Small");
  AddDummy("--size 500 --at 5,6,7 --name Big");
  AddDummy("--no-box --no-tripod --at 5,6,7 --name Bare");
  AddDummy("--at 1.2345678,-0.001,1e20 --name Far");
  struct Case {
    const char* arguments;
    const char* output;
  };
  // Zoom 1: a screen scale of 2, so the tripod reaches 40 units, 8 behind, with a margin of 5.
  const Case cases[] = {
      {"Small", "world: -8 -7 -6 50 51 52\nlocal: -13 -13 -13 45 45 45\n"},
      {"Small --zoom 0.5", "world: -9 -8 -7 35 36 37\nlocal: -14 -14 -14 30 30 30\n"},
      {"Small --zoom-ext", "world: 5 6 7 5 6 7\nlocal: -13 -13 -13 45 45 45\n"},
      {"Big --zoom-ext", "world: 5 6 7 5 6 7\nlocal: -250.1 -250.1 -250.1 250.1 250.1 250.1\n"},
      {"Big",
       "world: -245.1 -244.1 -243.1 255.1 256.1 257.1\n"
       "local: -250.1 -250.1 -250.1 250.1 250.1 250.1\n"},
      // Neither part shown: the helper's own position, and its origin in object space.
      {"Bare", "world: 5 6 7 5 6 7\nlocal: 0 0 0 0 0 0\n"},
      // Numbers are written in as few digits as read back the same.
      {"Far --zoom-ext",
       "world: 1.2345678 -0.001 1e+20 1.2345678 -0.001 1e+20\nlocal: -13 -13 -13 45 45 45\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    ProgramRun run = Scene("bounds " + Quoted(scene) + " " + c.arguments);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.output, c.output);
  }
  ProgramRun missing = Scene("bounds " + Quoted(scene) + " Nobody");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_THAT(missing.errors, StartsWith("plughost: scene bounds: no node named Nobody"));
}

// A render that fails leaves no picture, and an old picture as it was.
TEST_F(SceneViewCliTest, AFailedRenderWritesNothing) {
  AddDummy("--size 20");
  const std::string old = folder.Write("out.png", "an older picture");
  ProgramRun unknown = Scene("render " + Quoted(scene) + " " + Quoted(old) + " --select Nobody");
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_EQ(unknown.errors, "plughost: scene render: no node named Nobody in " + scene + "\n");
  EXPECT_EQ(ReadTextFile(old), "an older picture");

  const std::string nowhere = folder.File("no\\such\\folder\\out.png");
  ProgramRun unwritable = Scene("render " + Quoted(scene) + " " + Quoted(nowhere));
  EXPECT_EQ(unwritable.exitCode, 2);
  EXPECT_THAT(unwritable.errors, StartsWith("plughost: scene render: cannot write " + nowhere));
  EXPECT_EQ(GetFileAttributesA(nowhere.c_str()), INVALID_FILE_ATTRIBUTES);

  // The picture is written beside a folder of that name, and cannot take its place.
  const std::string inTheWay = folder.File("folder.png");
  ASSERT_TRUE(CreateDirectoryA(inTheWay.c_str(), nullptr));
  ProgramRun blocked = Scene("render " + Quoted(scene) + " " + Quoted(inTheWay));
  EXPECT_EQ(blocked.exitCode, 2);
  EXPECT_THAT(blocked.errors,
              StartsWith("plughost: scene render: cannot write " + inTheWay + ": "));
  EXPECT_EQ(GetFileAttributesA(inTheWay.c_str()) & FILE_ATTRIBUTE_DIRECTORY,
            (DWORD)FILE_ATTRIBUTE_DIRECTORY);
  ExpectNoPartialFiles();

  ProgramRun rendered = Scene("render " + Quoted(scene) + " " + Quoted(old));
  EXPECT_EQ(rendered.exitCode, 0) << rendered.errors;
  EXPECT_TRUE(Picture(old).Read()) << "a picture replaces the old file";
  ExpectNoPartialFiles();
}

TEST_F(SceneViewCliTest, BadUsageAndUnreadableScenesExitWithTwo) {
  AddDummy("--size 20");
  const std::string s = Quoted(scene);
  const std::string missing = Quoted(folder.File("missing.scene"));
  const std::string out = Quoted(picturePath);
  const std::string rows[] = {
      "render",
      "render " + s,
      "render " + missing + " " + out,
      "render " + s + " " + out + " --view side",
      "render " + s + " " + out + " --view",
      "render " + s + " " + out + " --size 0x10",
      "render " + s + " " + out + " --size 10",
      "render " + s + " " + out + " --size 8193x10",
      "render " + s + " " + out + " --zoom 0",
      "render " + s + " " + out + " --zoom -1",
      "render " + s + " " + out + " --zoom inf",
      "render " + s + " " + out + " --select",
      "render " + s + " " + out + " --bright",
      "pick " + s + " 1",
      "pick " + s + " 1 x",
      "pick " + s + " 1 2 3",
      "pick " + missing + " 1 2",
      "pick " + s + " 1 2 --view all",
      "pick " + s + " 1 2 --rect 5",
      "pick " + s + " 1 2 --rect",
      "pick " + s + " 1 2 --circle -3",
      "pick " + s + " 1 2 --rect 5,5 --circle 3",
      "pick " + s + " 1 2 --crossing",
      "pick " + s + " 1 99999999",
      "snap " + s + " 1",
      "snap " + s + " 1 2 --strength -1",
      "snap " + s + " 1 2 --strength",
      "snap " + s + " 1 2 --in-plane --near",
      "snap " + missing + " 1 2",
      "bounds " + s,
      "bounds " + missing + " Dummy01",
      "bounds " + s + " Dummy01 --view all",
      "bounds " + s + " Dummy01 --size 1x",
  };
  for (const std::string& arguments : rows) {
    ProgramRun run = Scene(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments;
    EXPECT_THAT(run.errors, StartsWith("plughost: scene ")) << arguments;
    EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "one line: " << run.errors;
    EXPECT_EQ(run.output, "") << arguments;
  }
  EXPECT_EQ(GetFileAttributesA(picturePath.c_str()), INVALID_FILE_ATTRIBUTES);
  ExpectNoPartialFiles();
}

TEST_F(SceneViewCliTest, NegativeCoordinatesArePointsOffTheTopLeft) {
  AddDummy("--size 20 --at -62.5,62.5,0");  // its outline's right and bottom edges at pixel -5
  EXPECT_EQ(Pick("-5 -10 " + topView), "Dummy01\n");
  EXPECT_EQ(Pick("-20 -20 --rect 10,10 --crossing " + topView), "Dummy01\n");
}
