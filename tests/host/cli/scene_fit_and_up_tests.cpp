// plughost scene render --fit (what render does unless --zoom is given) and scene import --up y.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "formats/image_file.h"
#include "hostsdk/graphics.h"
#include "run_program.h"
#include "temp_files.h"
#include "viewport/pixel_canvas.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {
// A 2 x 2 square of two triangles with its corner at (x, y).
std::string Square(int x, int y) {
  auto vertex = [](int vx, int vy) {
    return "v " + std::to_string(vx) + " " + std::to_string(vy) + " 0\n";
  };
  return vertex(x, y) + vertex(x + 2, y) + vertex(x + 2, y + 2) + vertex(x, y + 2) +
         "f 1 2 3\nf 1 3 4\n";
}

ProgramRun Scene(const std::string& arguments) {
  return RunProgram("plughost.exe scene " + arguments);
}

// The box of the pixels of one colour (0x00RRGGBB), as left, top, right, bottom; all -1 when
// there is none. A node drawn frozen or selected shows in a colour of its own.
struct DrawnBox {
  int left = -1, top = -1, right = -1, bottom = -1;
  int Width() const { return left < 0 ? 0 : right - left + 1; }
};
DrawnBox PixelsOf(const std::string& path, uint32_t color) {
  Image16 image;
  std::string problem;
  DrawnBox box;
  EXPECT_TRUE(ReadPng16(path, image, problem)) << problem;
  for (int y = 0; y < image.height; y++)
    for (int x = 0; x < image.width; x++) {
      const unsigned short* rgba = &image.rgba[((size_t)y * image.width + x) * 4];
      uint32_t pixel =
          (uint32_t)(rgba[0] / 257) << 16 | (uint32_t)(rgba[1] / 257) << 8 | rgba[2] / 257;
      if (pixel != color) continue;
      if (box.left < 0) box = {x, y, x, y};
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x);
      box.bottom = std::max(box.bottom, y);
    }
  return box;
}

const uint32_t kFrozen = PackColor(GetUIColor(UI_COLOR_FROZEN));
const uint32_t kSelected = PackColor(GetUIColor(UI_COLOR_SELECTION));
}  // namespace

TEST(SceneRenderFit, FitFramesTheNodesWithAMarginAndIsTheDefault) {
  TempFolder folder;
  const std::string scene = Quoted(folder.File("s.scene"));
  ASSERT_EQ(
      Scene("import " + scene + " " + Quoted(folder.Write("far.obj", Square(500, 500)))).exitCode,
      0);
  const std::string picture = folder.File("out.png");
  auto render = [&](const std::string& options, uint32_t color) {
    ProgramRun run =
        Scene("render " + scene + " " + Quoted(picture) + " --size 200x200 " + options);
    EXPECT_EQ(run.exitCode, 0) << options << ": " << run.errors;
    return PixelsOf(picture, color);
  };
  EXPECT_EQ(render("--zoom 1 --freeze far", kFrozen).Width(), 0)
      << "at zoom 1 the square is far outside the view";
  for (const char* options : {"", "--fit", "--view front", "--view all"}) {
    SCOPED_TRACE(options);
    DrawnBox box = render(std::string("--freeze far ") + options, kFrozen);
    EXPECT_GT(box.Width(), 0);
    if (std::string(options).empty() || std::string(options) == "--fit") {
      // Zoom extents leaves the square 80% of the side, a margin on each side.
      EXPECT_GE(box.left, 10);
      EXPECT_LE(box.right, 190);
      EXPECT_GE(box.Width(), 140);
    }
  }
  const std::string fitted = ReadTextFile(picture);  // --view all, fitted
  ProgramRun both = Scene("render " + scene + " " + Quoted(picture) + " --fit --zoom 2");
  EXPECT_EQ(both.exitCode, 2);
  EXPECT_THAT(both.errors, StartsWith("plughost: scene render: --fit chooses the zoom itself"));
  EXPECT_EQ(ReadTextFile(picture), fitted);

  // --select names the nodes to frame: the near square alone fills the view.
  ASSERT_EQ(
      Scene("import " + scene + " " + Quoted(folder.Write("near.obj", Square(-1, -1)))).exitCode,
      0);
  EXPECT_LT(render("--freeze far", kFrozen).Width(), 20) << "two squares 500 apart are two dots";
  EXPECT_GE(render("--select near", kSelected).Width(), 140);
}

TEST(SceneImportUp, YUpTurnsToTheHostsZUp) {
  TempFolder folder;
  const std::string mesh = Quoted(folder.Write("tri.obj", "v 0 0 0\nv 1 2 3\nv 4 5 6\nf 1 2 3\n"));
  struct Row {
    const char* option;
    const char* local;  // the box in object coordinates: minimum corner, then maximum
  } rows[] = {
      {"", "local: 0 0 0 4 5 6"},
      {"--up z", "local: 0 0 0 4 5 6"},
      {"--up y", "local: 0 -6 0 4 0 5"},  // (x, y, z) -> (x, -z, y)
      {"--up Y", "local: 0 -6 0 4 0 5"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.option);
    const std::string scene = Quoted(folder.File("s.scene"));
    DeleteFileA(folder.File("s.scene").c_str());
    ProgramRun imported = Scene("import " + scene + " " + mesh + " " + row.option);
    ASSERT_EQ(imported.exitCode, 0) << imported.errors;
    ProgramRun bounds = Scene("bounds " + scene + " tri");
    EXPECT_THAT(bounds.output, HasSubstr(std::string(row.local) + "\n"));
  }
  ProgramRun sideways = Scene("import " + Quoted(folder.File("s.scene")) + " " + mesh + " --up x");
  EXPECT_EQ(sideways.exitCode, 2);
  EXPECT_THAT(sideways.errors, HasSubstr("--up takes y"));
}
