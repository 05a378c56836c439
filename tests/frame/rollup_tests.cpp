// The utilities' rollup pages: opened by BeginEditParams, closed by EndEditParams, labelled
// with their versions, and handing the mouse to the host.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "drive/ui_input.h"
#include "host_test.h"
#include "utility_plugin.h"

using ::testing::ElementsAre;

namespace {
struct LabelSearch {
  std::string text;  // "": any text that starts like a version label ("V 0.3 - ...")
  int found = 0;
};

// Runs once for each descendant window; lParam carries the LabelSearch whose count it raises.
// Returning TRUE keeps the enumeration going, so the count covers the whole page and a label shown
// twice gives 2.
BOOL CALLBACK CountLabel(HWND child, LPARAM lParam) {
  LabelSearch& search = *reinterpret_cast<LabelSearch*>(lParam);
  char shown[256] = "";
  GetWindowTextA(child, shown, sizeof(shown));
  std::string label = shown;
  // rfind with position 0 can match only at the start, so this is a prefix test: "V 0.3 -
  // 03.08.1999" counts, "Corvane V 0.3" does not. A non-empty search text must equal the whole
  // label.
  if (search.text.empty() ? label.rfind("V 0.", 0) == 0 : label == search.text) search.found++;
  return TRUE;
}

// The page's controls that show `text`, or that look like a version label when it is "".
int VersionLabels(HWND page, const std::string& text = "") {
  LabelSearch search{text};
  // The enumeration finishes before this call returns, so passing the address of a local is sound.
  EnumChildWindows(page, CountLabel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}
}  // namespace

class RollupTest : public HostTest {
 protected:
  void SetUp() override { LoadBuildPlugins(); }
};

TEST_F(RollupTest, PagesOpenWithTheirTitlesAndVersionLabels) {
  struct Row {
    const char* stem;
    const char* title;
    const char* version;  // "": no version label
  };
  const Row rows[] = {{"corvane", "Corvane", "V 0.3 - 03.08.1999"},
                      {"dravick", "Dravick", "V 0.2 - 30.07.1999"},
                      {"brisvel", "Brisvel 1.0", ""}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stem);
    // Each row expects exactly one page added and one deleted, so the calls of the row before must
    // not remain.
    host.recorder.Clear();
    ASSERT_NE(host.OpenUtility(row.stem), nullptr);
    // The handle is kept past CloseUtility so that IsWindow can show the window itself was
    // destroyed.
    HWND page = host.UtilityPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GetParent(page), host.windows.CommandPanel());
    EXPECT_TRUE(IsWindowVisible(page));
    EXPECT_THAT(Calls({"AddRollupPage"}),
                ElementsAre("AddRollupPage(template=#" + std::to_string(kRollupDialogId) +
                            " title=" + std::string(row.title) + " flags=0)"));
    ASSERT_EQ(host.windows.Pages().size(), 1u);
    EXPECT_EQ(host.windows.Pages()[0].title, row.title) << "the title the host keeps";
    // With an empty version the second call falls back to the prefix search, so 0 means no label
    // of that form at all, not just that one string is absent.
    if (row.version[0])
      EXPECT_EQ(VersionLabels(page, row.version), 1) << "the version label shows its string";
    else
      EXPECT_EQ(VersionLabels(page), 0) << "no version label";
    host.CloseUtility();
    EXPECT_FALSE(IsWindow(page));
    EXPECT_THAT(Calls({"DeleteRollupPage"}), ElementsAre("DeleteRollupPage(page=page)"));
  }
}

TEST_F(RollupTest, APageOpensAgainAfterItWasClosed) {
  for (int opening = 0; opening < 2; opening++) {
    ASSERT_NE(host.OpenUtility("corvane"), nullptr);
    EXPECT_EQ(VersionLabels(host.UtilityPage(), "V 0.3 - 03.08.1999"), 1);
    host.CloseUtility();
  }
  // The recorder is not cleared between the openings, so both rounds add up: two pages added, two
  // deleted.
  EXPECT_EQ(host.recorder.Count("AddRollupPage"), 2);
  EXPECT_EQ(host.recorder.Count("DeleteRollupPage"), 2);
  EXPECT_TRUE(host.windows.Pages().empty());
}

TEST_F(RollupTest, MouseMessagesOnThePageGoToTheHost) {
  for (const char* stem : {"corvane", "dravick", "brisvel"}) {
    SCOPED_TRACE(stem);
    host.OpenUtility(stem);
    HWND page = host.UtilityPage();
    host.recorder.Clear();
    // MAKELPARAM puts x in the low word and y in the high one: (3, 4) becomes 0x40003 and (3, 9)
    // becomes 0x90003. The button-up carries wParam 0 because the button is no longer held.
    SendMessageA(page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 4));
    SendMessageA(page, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(3, 9));
    SendMessageA(page, WM_LBUTTONUP, 0, MAKELPARAM(3, 9));
    EXPECT_THAT(Calls({"RollupMouseMessage"}),
                ElementsAre("RollupMouseMessage(message=0x201 wParam=0x1 lParam=0x40003)",
                            "RollupMouseMessage(message=0x200 wParam=0x1 lParam=0x90003)",
                            "RollupMouseMessage(message=0x202 wParam=0x0 lParam=0x90003)"));
    host.CloseUtility();
  }
}
