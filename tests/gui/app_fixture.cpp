/*
 * Drives the application by sending its windows the messages that user input would cause, then
 * reads the outcome back from the scene, the window title and the recorded calls. Sent messages
 * are handled before the helper returns, so a test can check results at once, but an answer to a
 * file dialog has to be queued before the command that opens it.
 */
#include "app_fixture.h"

#include <commctrl.h>
#include <dlgs.h>

#include "viewport/viewport_input.h"

void AppTest::SetUp() {
  LoadBuildPlugins();
  app = std::make_unique<HostApplication>(host);
}

void AppTest::TearDown() { app.reset(); }

void AppTest::Menu(AppCommand command) {
  SendMessageA(app->MainWindow(), WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void AppTest::ClickTab(int index) {
  HWND tabs = app->CommandPanel().TabStrip();
  RECT item;
  ASSERT_TRUE(SendMessageA(tabs, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item)));
  LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
  SendMessageA(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(tabs, WM_LBUTTONUP, 0, at);
}

bool AppTest::ClickChooserButton(const std::string& text) {
  HWND button = app->CommandPanel().Button(text);
  if (!button) return false;
  SendMessageA(button, BM_CLICK, 0, 0);
  return true;
}

void AppTest::AnswerFileDialog(const std::string& path) {
  // The path is captured by value because the lambda runs later, once the dialog is open and this
  // call has returned.
  dialogs.Then([path](HWND dialog) {
    SetDlgItemTextA(dialog, cmb13, path.c_str());  // the name box of the system's file dialogs
    PressDialogButton(dialog, IDOK);
  });
}

HostNode* AppTest::DragOutHelper(int x, int y, int pixels) {
  if (!ClickChooserButton("DummyHelper") || !host.createMode.IsOn()) return nullptr;
  // Comparing the count before and after the drag tells a new node from one made earlier, so a
  // drag that makes nothing gives null.
  size_t before = host.createMode.MadeNodes().size();
  DragIn(TopViewport(), POINT{x, y}, POINT{x + pixels, y}, 4);
  HostNode* made =
      host.createMode.MadeNodes().size() > before ? host.createMode.MadeNodes().back() : nullptr;
  ClickChooserButton("DummyHelper");
  return made;
}

std::vector<std::string> AppTest::NodeNames() const {
  std::vector<std::string> names;
  for (HostNode* node : host.scene.Nodes()) names.push_back(node->GetName());
  return names;
}

std::vector<std::string> AppTest::SelectedNames() const {
  std::vector<std::string> names;
  for (HostNode* node : host.scene.Selection()) names.push_back(node->GetName());
  return names;
}

std::string AppTest::Title() const {
  char title[512] = "";
  GetWindowTextA(app->MainWindow(), title, sizeof(title));
  return title;
}

std::vector<std::string> AppTest::MessageTexts() const {
  std::vector<std::string> texts;
  for (const HostCall& call : host.recorder.Calls()) {
    if (call.name != "MessageBox") continue;
    const std::string& line = call.arguments;  // "text=... caption=..."
    size_t end = line.find(" caption=");
    // Skips the 5 characters of "text=": for "text=Save? caption=Host", end is 10 and 5 characters
    // are taken, "Save?". Without a caption the rest of the line is the text.
    texts.push_back(line.substr(5, end == std::string::npos ? std::string::npos : end - 5));
  }
  return texts;
}
