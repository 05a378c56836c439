// plughost scene bounds SCENE NAME [--zoom-ext] [--view V] [--size WxH] [--zoom Z]
//
// Prints a node's boxes as its object gives them to a viewport of that view, size and zoom:
// "world: x0 y0 z0 x1 y1 z1" (the minimum corner, then the maximum) and "local: ..." the same in
// object coordinates; "empty" for a box that holds nothing. With --zoom-ext the object is asked
// as the host asks when it zooms the views to it. The scene file is only read.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/scene/scene_commands.h"
#include "cli/scene/scene_support.h"
#include "cli/scene/scene_view_support.h"

namespace {
const char* const kBounds = "bounds";

std::string BoxText(const Box3& box) {
  if (box.IsEmpty()) return "empty";
  std::string text;
  for (const Point3& corner : {box.pmin, box.pmax})
    for (int axis = 0; axis < 3; axis++) {
      if (!text.empty()) text += " ";
      text += ShortFloatText(corner[axis]);
    }
  return text;
}
}  // namespace

int RunSceneBounds(const Arguments& arguments) {
  std::vector<std::string> positional;
  SceneViewOptions view;
  bool zoomExtents = false;
  for (size_t i = 0; i < arguments.size(); i++) {
    const std::string& argument = arguments[i];
    std::string problem;
    if (TakeViewOption(arguments, i, false, view, problem)) {
      if (!problem.empty()) return SceneFailure(kBounds, kExitUsage, problem);
    } else if (argument == "--zoom-ext") {
      zoomExtents = true;
    } else if (argument.size() > 1 && argument[0] == '-') {
      return SceneFailure(kBounds, kExitUsage, "unknown option " + argument);
    } else {
      positional.push_back(argument);
    }
  }
  if (positional.size() != 2)
    return SceneFailure(kBounds, kExitUsage,
                        "needs SCENE and NAME (plughost scene bounds SCENE NAME [--zoom-ext] "
                        "[--view V] [--size WxH] [--zoom Z])");
  const std::string& scenePath = positional[0];
  const std::string& name = positional[1];

  Host host;
  int opened = OpenSceneToLook(kBounds, host, scenePath);
  if (opened != kExitDone) return opened;
  HostNode* node = host.scene.FindNode(name);
  if (!node)
    return SceneFailure(kBounds, kExitFailed, "no node named " + name + " in " + scenePath);
  std::unique_ptr<HostViewport> viewport = MakeSceneViewport(kBounds, host, view.kind, view);
  if (!viewport) return kExitFailed;
  NodeBoxes boxes = viewport->Boxes(host.scene.time, node, zoomExtents);
  printf("world: %s\nlocal: %s\n", BoxText(boxes.world).c_str(), BoxText(boxes.local).c_str());
  return kExitDone;
}
