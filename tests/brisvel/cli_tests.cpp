// plughost brisvel: the host's script windows opened, the view panel placed, the real buttons
// of the real rollup clicked in order, and where every script window went after each press.
// These tests run plughost as its own process and open no host window of their own, so that
// brisvel there finds only plughost's windows.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "brisvel/resource.h"
#include "formats/image_file.h"
#include "run_program.h"
#include "temp_files.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {
// Every value of `key` in the report, in order, as its text ("[l, t, r, b]", "1002", "null").
std::vector<std::string> Values(const std::string& report, const std::string& key) {
  std::vector<std::string> values;
  // A bracketed value is taken up to its closing bracket, so the commas inside a rectangle do not
  // cut it short; any other value ends before the next comma or closing brace. The key goes into
  // the pattern unescaped, so it must hold no regex characters.
  std::regex value("\"" + key + "\": (\\[[^\\]]*\\]|[^,}]+)");
  for (std::sregex_iterator it(report.begin(), report.end(), value), end; it != end; ++it)
    values.push_back((*it)[1]);
  return values;
}
// One flat list over all presses: with one editor the index is the press, with two editors each
// press adds two entries.
std::vector<std::string> EditorRects(const std::string& report) { return Values(report, "rect"); }
}  // namespace

// Each test gets a new fixture and so its own folder, which lets the tests compare the complete
// list of file names left in it.
class BrisvelCommandTest : public ::testing::Test {
 protected:
  ProgramRun Run(const std::string& arguments) {
    return RunProgram("plughost.exe brisvel " + arguments);
  }
  TempFolder folder;
};

TEST_F(BrisvelCommandTest, TheListenerGoesTopLeftThenTopRightOfANarrowPanel) {
  std::string report = folder.File("report.json");
  ProgramRun run =
      Run("listener:TLeft listener:TRight --panel 0,0,101,80 --json " + Quoted(report));
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // The report is compared character for character, spacing and final newline included. Both tiles
  // are 101 / 2 = 50 wide and 80 / 2 = 40 high, so the right one ends at 100 and not at the
  // panel's edge.
  const std::string expected =
      "{\"viewPanel\": [0, 0, 101, 80], \"presses\": ["
      "{\"button\": " +
      IdText(IDC_LISTENER_TLEFT) +
      ", \"listener\": [0, 0, 50, 40], \"editors\": []}, "
      "{\"button\": " +
      IdText(IDC_LISTENER_TRIGHT) + ", \"listener\": [50, 0, 100, 40], \"editors\": []}]}\n";
  EXPECT_EQ(run.output, expected);
  // The file must hold the same text as the standard output, which --json does not silence.
  EXPECT_EQ(ReadTextFile(report), expected);
  EXPECT_EQ(run.errors, "");
}

TEST_F(BrisvelCommandTest, TheEditorGoesBottomRightOfAPanelAtNegativeCoordinates) {
  ProgramRun run =
      Run("editor:BRight --panel -1280,-200,-80,700 --editor \"x.ms - MAXScript\" --no-listener");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // The panel is 1200 by 900, so the tile starts at -1280 + 600 = -680 and -200 + 450 = 250.
  // Without a Listener the report says null for it.
  EXPECT_EQ(run.output, "{\"viewPanel\": [-1280, -200, -80, 700], \"presses\": [{\"button\": " +
                            IdText(IDC_EDITOR_BRIGHT) +
                            ", "
                            "\"listener\": null, \"editors\": [{\"title\": \"x.ms - MAXScript\", "
                            "\"rect\": [-680, 250, -80, 700]}]}]}\n");
}

TEST_F(BrisvelCommandTest, OfTwoEditorsExactlyOneMoves) {
  ProgramRun run = Run(
      "editor:MAX --panel 0,0,800,600 --editor \"a.ms - MAXScript\" --editor \"b.ms - MAXScript\"");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::vector<std::string> rects = EditorRects(run.output);
  ASSERT_EQ(rects.size(), 2u) << run.output;
  // Which editor moves depends on the window order, so the test adds the two comparisons as 0 or 1
  // and accepts either editor, but not both or neither.
  EXPECT_EQ((rects[0] == "[0, 0, 800, 600]") + (rects[1] == "[0, 0, 800, 600]"), 1) << run.output;
  EXPECT_THAT(run.output, HasSubstr("\"title\": \"a.ms - MAXScript\""));
  EXPECT_THAT(run.output, HasSubstr("\"title\": \"b.ms - MAXScript\""));
}

TEST_F(BrisvelCommandTest, AnEditorTitledInLowerCaseIsNotMoved) {
  // The Listener's press shows where the Editor opened; the Editor's press must leave it there.
  ProgramRun run =
      Run("listener:TLeft editor:MAX --panel 0,0,800,600 --editor \"a.ms - maxscript\"");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::vector<std::string> rects = EditorRects(run.output);
  ASSERT_EQ(rects.size(), 2u) << run.output;
  EXPECT_EQ(rects[1], rects[0]);
  // Had the editor opened on the MAX tile by chance, the equality above would prove nothing; this
  // rules that out.
  EXPECT_NE(rects[1], "[0, 0, 800, 600]");
}

TEST_F(BrisvelCommandTest, PressesAreButtonIdsOrGroupsInAnyCaseWithTheExactLabel) {
  ProgramRun run = Run("LISTENER:MAX " + IdText(IDC_EDITOR_MAX) +
                       " Editor:TLeft --panel 10,10,410,310 --editor \"e.ms - MAXScript\"");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // The report gives ids in the order of the presses, whether a press was named by group and label
  // or by number.
  EXPECT_THAT(
      Values(run.output, "button"),
      ElementsAre(IdText(IDC_LISTENER_MAX), IdText(IDC_EDITOR_MAX), IdText(IDC_EDITOR_TLEFT)));
  // The Listener is on the whole panel after the first press, and the two Editor presses leave it
  // there.
  EXPECT_THAT(Values(run.output, "listener"),
              ElementsAre("[10, 10, 410, 310]", "[10, 10, 410, 310]", "[10, 10, 410, 310]"));
  std::vector<std::string> rects = EditorRects(run.output);
  ASSERT_EQ(rects.size(), 3u) << run.output;
  // The first press is the Listener's, so the editor is still where it opened. The last one halves
  // the 400 by 300 panel: 10 + 200 = 210 and 10 + 150 = 160.
  EXPECT_NE(rects[0], "[10, 10, 410, 310]");
  EXPECT_EQ(rects[1], "[10, 10, 410, 310]");
  EXPECT_EQ(rects[2], "[10, 10, 210, 160]");
}

TEST_F(BrisvelCommandTest, TheScreenshotShowsTheWindowsWhereTheyLanded) {
  std::string picture = folder.File("screen.png");
  ProgramRun run =
      Run("listener:Left editor:Right --panel 0,0,800,600 --editor \"tile.ms - "
          "MAXScript\" --screenshot " +
          Quoted(picture));
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  Image16 image;
  std::string problem;
  ASSERT_TRUE(ReadPng16(picture, image, problem)) << problem;
  // The picture spans the whole virtual screen, not just the panel or the primary monitor.
  EXPECT_EQ(image.width, GetSystemMetrics(SM_CXVIRTUALSCREEN));
  EXPECT_EQ(image.height, GetSystemMetrics(SM_CYVIRTUALSCREEN));
  // The middle of each half lies in the text area of the window tiled there.
  COLORREF text = GetSysColor(COLOR_WINDOW);
  // The tiles meet at x = 400, so 200 and 600 are their middle columns, and row 300 is the middle
  // of the height of 600.
  for (int x : {200, 600}) {
    SCOPED_TRACE(x);
    // Each pixel takes four 16-bit samples, hence the factor 4; only the first three are compared.
    // The cast makes the index arithmetic run in size_t.
    const unsigned short* pixel = &image.rgba[((size_t)300 * image.width + x) * 4];
    // Multiplying by 257 stretches an 8-bit channel over 16 bits: 0 stays 0 and 255 becomes 65535.
    EXPECT_THAT(std::vector<int>(pixel, pixel + 3),
                ElementsAre(GetRValue(text) * 257, GetGValue(text) * 257, GetBValue(text) * 257));
  }
  EXPECT_THAT(folder.Names(), ElementsAre("screen.png"));
}

TEST_F(BrisvelCommandTest, AnOutputThatCannotBeWrittenLeavesNoFileAndTheOldOneUnchanged) {
  std::string report = folder.Write("report.json", "old");
  // The folder "missing" is never created, so a file inside it cannot be opened for writing.
  std::string picture = folder.File("missing\\screen.png");
  ProgramRun run =
      Run("listener:MAX --json " + Quoted(report) + " --screenshot " + Quoted(picture));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_THAT(run.errors, StartsWith("plughost: brisvel: "));
  EXPECT_THAT(run.errors, HasSubstr(picture));
  // The report's own path is writable, yet the old text must survive: one failing output holds
  // back the other as well.
  EXPECT_EQ(ReadTextFile(report), "old");
  EXPECT_THAT(folder.Names(), ElementsAre("report.json"));

  // Now the roles are swapped, with a writable picture and a report that fails. The option order
  // changes too, so neither output may be left behind merely because it was named first.
  run = Run("listener:MAX --screenshot " + Quoted(folder.File("screen.png")) + " --json " +
            Quoted(folder.File("missing\\report.json")));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_THAT(run.errors, HasSubstr(folder.File("missing\\report.json")));
  // The report.json here is the one written at the start; screen.png must be absent.
  EXPECT_THAT(folder.Names(), ElementsAre("report.json"));
}

TEST_F(BrisvelCommandTest, BadUsageExitsWithTwoAndOneLine) {
  // The rows cover a missing press, wrong labels and groups, ids just outside the valid ones,
  // malformed or empty panels, options without their value and an unknown option. "editor:tleft"
  // fails although group names ignore case, because the label must match exactly.
  const std::string rows[] = {"",
                              "--panel 0,0,10,10",
                              "editor:tleft",
                              "Editor:TLEFT",
                              "view:TLeft",
                              "TLeft",
                              "listener:",
                              IdText(IDC_LISTENER_TRIGHT + 1),  // in the gap of the ids
                              IdText(IDC_EDITOR_BRIGHT + 1),
                              IdText(IDC_LISTENER_TLEFT - 1),
                              "editor:MAX --panel 1,2,3",
                              "editor:MAX --panel 1,2,3,4,5",
                              "editor:MAX --panel a,b,c,d",
                              "editor:MAX --panel 1,,3,4",
                              "editor:MAX --panel 10,0,5,5",
                              "editor:MAX --panel 0,0,10,0",
                              "editor:MAX --panel",
                              "editor:MAX --editor",
                              "editor:MAX --json",
                              "editor:MAX --screenshot",
                              "editor:MAX --fast"};
  for (const std::string& arguments : rows) {
    SCOPED_TRACE(arguments);
    ProgramRun run = Run(arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.errors, StartsWith("plughost: brisvel: "));
    // The first newline must be the last character. Empty text would pass this too, since npos
    // equals size() - 1 when the size is 0, so the StartsWith check above is needed beside it.
    EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "one line";
    // A rejected command line must not print even the beginning of a report.
    EXPECT_EQ(run.output, "");
  }
}
