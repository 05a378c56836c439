// The demo's pictures of creation by mouse: the host's main window with its four viewports and
// the command panel, in create mode for DummyHelper, while a drag in the Top viewport goes on
// and after its release.
#include "cli/demo/creation_demo.h"

#include <cstdio>

#include "cli/demo/demo_view_samples.h"
#include "cli/scene/scene_support.h"
#include "drive/dialog_driver.h"
#include "drive/screenshot.h"
#include "drive/ui_input.h"
#include "fennock/dummy_helper_ids.h"
#include "fennock/resource.h"
#include "host.h"
#include "viewport/viewport_input.h"

namespace {
const int kDragPixels = 60;  // to the right of the Top viewport's centre
const int kDragSteps = 8;

bool Picture(HWND window, const std::string& path) {
  return Wrote(SaveWindowScreenshot(window, path), path);
}
}  // namespace

bool RunCreationDemo(const std::string& folder) {
  Host host;
  DialogDriver dialogs(host.recorder, host.windows.Main());
  host.LoadPlugins();
  if (!StartDummyCreation(host) || host.windows.Pages().empty()) return false;
  HWND rollup = host.windows.Pages().back().window;
  // An orange sphere, set up as the user would before the drag.
  ChooseComboItem(rollup, IDC_OBJECT_TYPE, kDummyObjectTypeSphere);
  const int orange[] = {255, 140, 0};
  PickColor(rollup, dialogs, orange);

  HWND top = host.viewports.Window(0);
  const ViewProjection& view = host.viewports.Viewport(0).Projection();
  const int x = view.Width() / 2, y = view.Height() / 2;
  // Half the drag, its picture while the button is still down, then the rest and the release.
  MoveMouseIn(top, x, y, false);
  PressLeftIn(top, x, y);
  for (int i = 1; i <= kDragSteps; i++)
    MoveMouseIn(top, x + kDragPixels * i / (2 * kDragSteps), y, true);
  bool duringTaken = Picture(host.windows.Main(), folder + "\\creation_drag.png");
  for (int i = 1; i <= kDragSteps; i++)
    MoveMouseIn(top, x + kDragPixels / 2 + kDragPixels * i / (2 * kDragSteps), y, true);
  ReleaseLeftIn(top, x + kDragPixels, y);
  bool afterTaken = Picture(host.windows.Main(), folder + "\\creation_done.png");
  bool made = host.createMode.MadeNodes().size() == 1;
  host.createMode.End();
  return duringTaken && afterTaken && made;
}
