// plughost demo's page: every picture it shows is there and is a PNG file, every picture the
// demo wrote is on it, and its links lead to files that are there, the glTF files among them.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "formats/image_file.h"
#include "gltf_exports.h"
#include "gui_process.h"
#include "temp_files.h"

using ::testing::Contains;
using ::testing::IsSupersetOf;

namespace {
const DWORD kDemoMs = 180000;

// The values of `attribute` in the page's tags, in order.
std::vector<std::string> Attributes(const std::string& page, const std::string& attribute) {
  std::vector<std::string> values;
  std::regex value(attribute + "=\"([^\"]*)\"");
  for (std::sregex_iterator it(page.begin(), page.end(), value), end; it != end; ++it)
    values.push_back((*it)[1]);
  return values;
}

std::string Local(const std::string& folder, std::string link) {
  for (char& c : link)
    if (c == '/') c = '\\';
  return folder + "\\" + link;
}

bool IsPngFile(const std::string& path) {
  const std::string signature = "\x89PNG\r\n\x1a\n";
  return ReadTextFile(path).compare(0, signature.size(), signature) == 0;
}

bool IsPngName(const std::string& name) {
  return name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
}
}  // namespace

TEST(DemoPageTest, EveryPictureOfTheDemoIsOnItsPageAndOpensAsAPng) {
  TempFolder folder;
  std::string out = folder.File("demo");
  GuiProcess demo("demo \"" + out + "\"", folder.File("out.txt"), folder.File("err.txt"));
  ASSERT_EQ(demo.WaitForExit(kDemoMs), 0) << ReadTextFile(folder.File("err.txt"));
  std::string page = ReadTextFile(out + "\\index.html");
  ASSERT_FALSE(page.empty());

  std::vector<std::string> pictures = Attributes(page, "src");
  for (const std::string& picture : pictures)
    EXPECT_TRUE(IsPngFile(Local(out, picture))) << picture;
  std::set<std::string> shown(pictures.begin(), pictures.end());
  for (const std::string& written : folder.Names("demo")) {
    if (!IsPngName(written)) continue;
    EXPECT_EQ(shown.count(written), 1u) << written;
  }
  EXPECT_THAT(pictures,
              IsSupersetOf({"application.png", "corvane_rollup.png", "dravick_rollup.png",
                            "brisvel_rollup.png", "quillan_setup.png", "quillan_about.png",
                            "corvane_before.png", "corvane_after.png", "dravick_split.png",
                            "quillan_frames.png", "brisvel_tiles.png", "helpers_views.png",
                            "creation_drag.png", "creation_done.png"}));
  // Each picture has a line of its own saying what it shows.
  EXPECT_EQ(Attributes(page, "alt").size(), pictures.size());
  // The application with the Listener and the Editor tiled on the views' lower quarters, in
  // front of it: their text boxes are white where the views would be dark.
  Image16 application;
  std::string problem;
  ASSERT_TRUE(ReadPng16(out + "\\application.png", application, problem)) << problem;
  for (POINT inside : {POINT{420, 820}, POINT{900, 820}}) {
    SCOPED_TRACE(inside.x);
    ASSERT_LT((size_t)inside.y, (size_t)application.height);
    const uint16_t* pixel =
        &application.rgba[((size_t)inside.y * application.width + inside.x) * 4];
    EXPECT_EQ(pixel[0] >> 8, 255);
    EXPECT_EQ(pixel[1] >> 8, 255);
    EXPECT_EQ(pixel[2] >> 8, 255);
  }

  std::vector<std::string> links = Attributes(page, "href");
  for (const std::string& link : links)
    EXPECT_NE(GetFileAttributesA(Local(out, link).c_str()), INVALID_FILE_ATTRIBUTES) << link;
  EXPECT_THAT(links, Contains("dravick_split.scene"));
  EXPECT_THAT(links, Contains("dravick_pieces/sample_ID_1.obj"));
  // The scene of helpers and the split surface as glTF, for the validator too.
  EXPECT_THAT(links, IsSupersetOf({"helpers.glb", "dravick_split.glb"}));
  for (const std::string name : {"helpers.glb", "dravick_split.glb"})
    KeepFileForValidator("demo-" + name, Local(out, name));
}
