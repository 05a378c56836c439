// The host application on the test's own Host, with the build's plug-ins loaded, driven through
// its real windows: menu commands as a click on the menu sends them, clicks on the tabs and the
// chooser's buttons, the mouse in the viewports, and the file dialogs answered as a user would.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/app_menu.h"
#include "app/host_application.h"
#include "host_test.h"
#include "temp_files.h"

class AppTest : public HostTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Chooses a menu item.
  void Menu(AppCommand command);
  // Clicks tab `index` of the tab strip (0 Create, 1 Modify, 2 Utilities).
  void ClickTab(int index);
  // Clicks a button of the command panel's chooser by its text; false when there is none.
  bool ClickChooserButton(const std::string& text);
  // The next dialog is a file dialog: `path` goes into its name box and it is confirmed.
  void AnswerFileDialog(const std::string& path);
  // A helper made as a user makes one: the DummyHelper button of the Create tab, a drag of
  // `pixels` to the right from (x, y) of the Top viewport, the button again to leave create
  // mode. The node made, or null.
  HostNode* DragOutHelper(int x, int y, int pixels);

  HWND TopViewport() const { return host.viewports.Window(0); }
  int TopWidth() { return host.viewports.Viewport(0).Projection().Width(); }
  int TopHeight() { return host.viewports.Viewport(0).Projection().Height(); }
  std::vector<std::string> NodeNames() const;
  std::vector<std::string> SelectedNames() const;
  std::string Title() const;
  // The recorded message boxes' texts.
  std::vector<std::string> MessageTexts() const;

  std::unique_ptr<HostApplication> app;
  TempFolder folder;
};
