// Rendering > Video Post: quillan run over the frames of a PNG from the application's dialog,
// with its Setup dialog confirmed, and the run's refusals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "formats/image_file.h"
#include "windows/host_resources.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {
// A grey picture of 8 x 4 pixels.
std::string WriteGrey(const TempFolder& folder, const std::string& name) {
  std::vector<unsigned char> rgb(8 * 4 * 3, 128);
  std::string path = folder.File(name);
  EXPECT_TRUE(WritePng8(path, 8, 4, 3, rgb.data()));
  return path;
}

// The high byte of the red of pixel (0, 0) of a frame written; -1 when it does not read.
int RedOf(const std::string& path) {
  Image16 image;
  std::string problem;
  if (!ReadPng16(path, image, problem) || image.rgba.empty()) return -1;
  return image.rgba[0] >> 8;
}

class AppVideoPostTest : public AppTest {
 protected:
  // Fills the dialog when it opens and presses Setup when asked; Setup's dialog is confirmed
  // with OK, after which the dialog renders and closes. Without Setup it renders and closes.
  void Render(const std::string& input, int frames, const std::string& output, bool setup) {
    dialogs.Then([=](HWND dialog) {
      videoPost = dialog;
      SetDlgItemTextA(dialog, IDC_HOST_VP_INPUT, input.c_str());
      SetDlgItemInt(dialog, IDC_HOST_VP_FRAMES, frames, FALSE);
      SetDlgItemTextA(dialog, IDC_HOST_VP_OUTPUT, output.c_str());
      if (setup) {
        PressDialogButton(dialog, IDC_HOST_VP_SETUP);
        return;
      }
      PressDialogButton(dialog, IDOK);
      PressDialogButton(dialog, IDCANCEL);
    });
    if (setup)
      dialogs.Then([this](HWND quillanSetup) {
        PressDialogButton(quillanSetup, IDOK);
        PressDialogButton(videoPost, IDOK);
        PressDialogButton(videoPost, IDCANCEL);
      });
    Menu(kCommandRenderingVideoPost);
  }
  HWND videoPost = nullptr;
};
}  // namespace

// quillan's colours run from black to white over four frames; confirmed in Setup they become
// 255 to 65535 (the dialog keeps the low bytes set), so frame 1 is 255 + 16320 rather than 16383:
// the host stored the block the filter gave, and hands it to the next filter it makes.
TEST_F(AppVideoPostTest, TheFramesAreRenderedWithTheSetUpThatTheHostKeeps) {
  std::string input = WriteGrey(folder, "grey.png");
  Render(input, 4, folder.File("f%d.png"), true);
  EXPECT_EQ(dialogs.PendingCount(), 0);
  EXPECT_EQ(RedOf(folder.File("f0.png")), 0);
  EXPECT_EQ(RedOf(folder.File("f1.png")), 16575 >> 8);
  EXPECT_EQ(RedOf(folder.File("f3.png")), (255 + 3 * 16320) >> 8);
  EXPECT_EQ(RedOf(folder.File("f4.png")), -1);
  EXPECT_THAT(MessageTexts(), IsEmpty());

  Render(input, 2, folder.File("g%02d.png"), false);
  EXPECT_EQ(RedOf(folder.File("g01.png")), (255 + 32640) >> 8);
}

TEST_F(AppVideoPostTest, ARunThatCannotGoOnSaysWhyAndWritesNothing) {
  std::string input = WriteGrey(folder, "grey.png");
  const struct {
    const char* name;
    std::string input;
    int frames;
    std::string output;
    const char* problem;
  } rows[] = {
      {"two frames into one file", input, 2, folder.File("one.png"), "needs a %d"},
      {"no frames", input, 0, folder.File("h%d.png"), "from 1 to 10000"},
      {"a second % in the name", input, 2, folder.File("h%d%s.png"), "no other %"},
      {"an input that is missing", folder.File("missing.png"), 2, folder.File("h%d.png"),
       "missing.png"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    host.recorder.Clear();
    Render(row.input, row.frames, row.output, false);
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_THAT(MessageTexts()[0], HasSubstr(row.problem));
  }
  EXPECT_EQ(RedOf(folder.File("one.png")), -1);
  EXPECT_EQ(RedOf(folder.File("h0.png")), -1);
}

// Escape while the frames render stops the run after the frame under way.
TEST_F(AppVideoPostTest, EscapeStopsTheRunAfterTheFrameUnderWay) {
  VideoPost run(host.recorder, host.ip, host.plugins);
  ASSERT_TRUE(run.CreateFilter("quillan"));
  VideoPostJob job;
  job.inputPath = WriteGrey(folder, "grey.png");
  job.frameCount = 5;
  job.outputPattern = folder.File("e%d.png");
  PostMessageA(app->MainWindow(), WM_KEYDOWN, VK_ESCAPE, 1);  // before the run: no cancel
  struct EscapeAtSecondFrame : ProgressDisplay {
    AppStatusBar& bar;
    HWND window;
    int updates = 0;
    EscapeAtSecondFrame(AppStatusBar& statusBar, HWND main) : bar(statusBar), window(main) {}
    void ShowProgress(const char* title) override { bar.ShowProgress(title); }
    bool UpdateProgress(int percent) override {
      if (++updates == 2) PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 1);
      return bar.UpdateProgress(percent);
    }
    void HideProgress() override { bar.HideProgress(); }
  } display(app->Status(), app->MainWindow());
  std::vector<std::string> written;
  std::string problem;
  EXPECT_FALSE(RunVideoPostJob(run, job, &display, written, problem));
  EXPECT_EQ(problem, "Video Post cancelled after 2 of 5 frames");
  EXPECT_THAT(written, ElementsAre(folder.File("e0.png"), folder.File("e1.png")));
  EXPECT_EQ(RedOf(folder.File("e2.png")), -1);
  EXPECT_FALSE(app->Status().ProgressShown());
}

TEST_F(AppVideoPostTest, TheFiltersAboutBoxOpensFromTheDialog) {
  std::string aboutTitle;
  dialogs.Then([this](HWND dialog) {
    videoPost = dialog;
    PressDialogButton(dialog, IDC_HOST_VP_ABOUT);
  });
  dialogs.Then([&](HWND about) {
    char title[128] = "";
    GetWindowTextA(about, title, sizeof(title));
    aboutTitle = title;
    EXPECT_EQ(GetWindow(about, GW_OWNER), videoPost);
    PressDialogButton(about, IDOK);
    PressDialogButton(videoPost, IDCANCEL);
  });
  Menu(kCommandRenderingVideoPost);
  EXPECT_EQ(aboutTitle, "About Quillan Filter");
  EXPECT_EQ(dialogs.PendingCount(), 0);
}
