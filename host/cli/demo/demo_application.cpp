#include "cli/demo/demo_application.h"

#include "app/app_menu.h"
#include "app/host_application.h"
#include "brisvel/resource.h"
#include "cli/command_rules.h"
#include "cli/demo/demo_view_samples.h"
#include "drive/screenshot.h"
#include "drive/ui_input.h"
#include "host.h"
#include "viewport/viewport_input.h"

namespace {
const char kMovedHelper[] = "SmallCube";
const char kNewName[] = "Marker";
const float kMovedEdge = 20;  // as the view samples made it
const int kDragPixels = 80;   // to the left and down in the Top viewport

void Menu(HostApplication& application, AppCommand command) {
  SendMessageA(application.MainWindow(), WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

// The Top viewport's pixel of a world point; false when it is not on the picture.
bool TopPixel(Host& host, const Point3& world, POINT& pixel) {
  ScreenPoint screen;
  if (!host.viewports.Viewport(0).Projection().Project(world, screen)) return false;
  pixel.x = (LONG)(screen.x + 0.5);
  pixel.y = (LONG)(screen.y + 0.5);
  return true;
}

bool Fail(const std::string& problem) {
  CommandFailure("demo", kExitUsage, "application.png: " + problem);
  return false;
}
}  // namespace

bool ApplicationPicture(const std::string& folder) {
  Host host;
  host.LoadPlugins();
  HostApplication application(host);
  std::string problem;
  if (!application.OpenStartFile(folder + "\\helpers_views.scene", problem)) return Fail(problem);
  application.Show();
  Menu(application, kCommandViewsZoomExtents);
  Menu(application, kCommandScriptListener);
  Menu(application, kCommandScriptNewEditor);

  // brisvel puts the Listener and the Editor on the views' lower quarters.
  application.CommandPanel().ShowTab(AppTab::kUtilities);
  HWND brisvel = application.CommandPanel().Button("Brisvel 1.0");
  if (!brisvel) return Fail("brisvel is not loaded");
  SendMessageA(brisvel, BM_CLICK, 0, 0);
  HWND page = host.UtilityPage();
  if (!page) return Fail("brisvel's rollup did not open");
  ClickControl(page, IDC_LISTENER_BLEFT);
  ClickControl(page, IDC_EDITOR_BRIGHT);

  // SmallCube dragged by its outline in Move mode, then renamed in the Modify tab.
  application.CommandPanel().ShowTab(AppTab::kModify);
  HostNode* helper = host.scene.FindNode(kMovedHelper);
  if (!helper) return Fail(std::string("no ") + kMovedHelper + " in the scene");
  Point3 at = helper->GetNodeTM(host.scene.time, nullptr).GetTrans();
  POINT press;
  if (!TopPixel(host, at + Point3(0, kMovedEdge / 2, 0), press))
    return Fail("the helper is not in the Top view");
  Menu(application, kCommandEditMove);
  DragIn(host.viewports.Window(0), press, POINT{press.x - kDragPixels, press.y + kDragPixels / 4},
         6);
  Menu(application, kCommandEditMove);
  HWND nameBox = application.CommandPanel().NameBox();
  if (!nameBox || host.scene.Selection().size() != 1) return Fail("the helper was not selected");
  SetWindowTextA(nameBox, kNewName);
  SendMessageA(nameBox, WM_KEYDOWN, VK_RETURN, 0);
  if (!host.scene.FindNode(kNewName)) return Fail("the helper was not renamed");

  std::string picture = folder + "\\application.png";
  application.HandleMessages();  // what the clicks left waiting: the script windows raised
  return Wrote(SaveWindowScreenshot(application.MainWindow(), picture), picture);
}
