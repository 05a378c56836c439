// plughost scene render SCENE OUT.png [--view top|front|left|persp|all] [--size WxH]
//                       [--fit | --zoom Z] [--select NAME]... [--freeze NAME]...
//
// Draws the scene as a viewport of that view and size shows it (top, 640 x 480 unless given);
// with --view all, the view panel's four viewports on one picture of that size, laid out as the
// panel lays them out. --fit (also when no --zoom is given) frames every node, or the nodes
// named by --select, as zoom extents does, with a margin; --zoom Z is world units per pixel, so a
// smaller Z magnifies. The nodes named are drawn selected or frozen, besides those that the file
// keeps so. The scene file is only read.
#include <string>
#include <vector>

#include "cli/cli_support.h"
#include "cli/command_rules.h"
#include "cli/scene/scene_commands.h"
#include "cli/scene/scene_support.h"
#include "cli/scene/scene_view_support.h"
#include "files/files.h"
#include "viewport/viewport_navigation.h"

namespace {
const char* const kRender = "render";

struct RenderOptions {
  std::string scenePath;
  std::string picturePath;
  SceneViewOptions view;
  std::vector<std::string> selectNames;
  std::vector<std::string> freezeNames;
  bool fit = false;  // --fit, or neither --fit nor --zoom
};

// Empty when the arguments are sound, else what is wrong with them.
std::string ParseRenderOptions(const Arguments& arguments, RenderOptions& options) {
  std::vector<std::string> paths;
  for (size_t i = 0; i < arguments.size(); i++) {
    const std::string& argument = arguments[i];
    std::string problem;
    if (TakeViewOption(arguments, i, true, options.view, problem)) {
      if (!problem.empty()) return problem;
    } else if (argument == "--fit") {
      options.fit = true;
    } else if (argument == "--select" || argument == "--freeze") {
      if (i + 1 >= arguments.size() || arguments[i + 1].empty())
        return argument + " needs a node name";
      (argument == "--select" ? options.selectNames : options.freezeNames)
          .push_back(arguments[++i]);
    } else if (argument.size() > 1 && argument[0] == '-') {
      return "unknown option " + argument;
    } else {
      paths.push_back(argument);
    }
  }
  if (paths.size() != 2)
    return "needs SCENE and OUT.png (plughost scene render SCENE OUT.png [--view "
           "top|front|left|persp|all] [--size WxH] [--fit | --zoom Z] [--select NAME]... "
           "[--freeze NAME]...)";
  if (options.fit && options.view.zoomGiven)
    return "--fit chooses the zoom itself; give --fit or --zoom, not both";
  if (!options.view.zoomGiven) options.fit = true;
  options.scenePath = paths[0];
  options.picturePath = paths[1];
  return CheckCommandPaths({{options.scenePath}, {options.picturePath}, ""});
}

// Selects and freezes the nodes named; 0, or 1 after the message when a name is not in the scene.
int MarkNodes(Scene& scene, const RenderOptions& options) {
  for (const std::vector<std::string>* names : {&options.selectNames, &options.freezeNames}) {
    for (const std::string& name : *names) {
      HostNode* node = scene.FindNode(name);
      if (!node)
        return SceneFailure(kRender, kExitFailed,
                            "no node named " + name + " in " + options.scenePath);
      if (names == &options.selectNames)
        scene.Select(node);
      else
        node->SetFrozen(true);
    }
  }
  return kExitDone;
}

// The nodes --fit frames: those named by --select, or every node.
std::vector<HostNode*> NodesToFit(Scene& scene, const RenderOptions& options) {
  if (options.selectNames.empty()) return scene.Nodes();
  std::vector<HostNode*> nodes;
  for (const std::string& name : options.selectNames) nodes.push_back(scene.FindNode(name));
  return nodes;
}

// A viewport of the view, framed for --fit. Null after the message.
std::unique_ptr<HostViewport> RenderViewport(Host& host, ViewKind kind,
                                             const SceneViewOptions& view,
                                             const RenderOptions& options) {
  std::unique_ptr<HostViewport> viewport = MakeSceneViewport(kRender, host, kind, view);
  if (viewport && options.fit)
    ZoomExtentsOf(*viewport, NodesToFit(host.scene, options), host.scene.time);
  return viewport;
}

// 0x00RRGGBB of a Windows colour (0x00BBGGRR).
uint32_t PixelOf(COLORREF color) {
  return ((uint32_t)GetRValue(color) << 16) | ((uint32_t)GetGValue(color) << 8) | GetBValue(color);
}

// The four viewports drawn into `picture` where the view panel puts them, the panel's own colour
// between them. 0, or 1 after the message when a picture cannot be had.
int DrawViewPanel(Host& host, const RenderOptions& options, PixelCanvas& picture) {
  const SceneViewOptions& view = options.view;
  if (!picture.Resize(view.width, view.height))
    return SceneFailure(kRender, kExitUsage,
                        "a picture of " + std::to_string(view.width) + " x " +
                            std::to_string(view.height) + " pixels is too large for memory");
  picture.Clear(PixelOf(GetSysColor(COLOR_3DDKSHADOW)));  // the panel's background
  for (int i = 0; i < ViewportPanel::kViewportCount; i++) {
    ViewPanelPane place = ViewPanelPaneAt(i, view.width, view.height);
    SceneViewOptions paneView = view;
    paneView.width = place.width;
    paneView.height = place.height;
    std::unique_ptr<HostViewport> viewport = RenderViewport(host, kViewKinds[i], paneView, options);
    if (!viewport) return kExitFailed;
    viewport->Redraw(host.scene.time);
    const PixelCanvas& pane = viewport->Picture();
    for (int y = 0; y < pane.Height(); y++)
      for (int x = 0; x < pane.Width(); x++)
        picture.Plot(place.x + x, place.y + y, 0.0, pane.At(x, y), false);
  }
  return kExitDone;
}

// Stages the picture and moves it into place: 0, or 2 after the message.
int WritePicture(const PixelCanvas& picture, const std::string& path) {
  StagedOutputs outputs;
  std::string problem;
  std::string temporary = outputs.Add(path, problem);
  if (temporary.empty()) return SceneFailure(kRender, kExitUsage, problem);
  if (!WriteCanvasPng(picture, temporary, problem))
    return SceneFailure(kRender, kExitUsage, outputs.InTermsOfOutputs(problem));
  return CommitOutputs(std::string("scene ") + kRender, outputs);
}
}  // namespace

int RunSceneRender(const Arguments& arguments) {
  RenderOptions options;
  std::string problem = ParseRenderOptions(arguments, options);
  if (!problem.empty()) return SceneFailure(kRender, kExitUsage, problem);

  Host host;
  int result = OpenSceneToLook(kRender, host, options.scenePath);
  if (result == kExitDone) result = MarkNodes(host.scene, options);
  if (result != kExitDone) return result;
  if (options.view.allViews) {
    PixelCanvas picture;
    result = DrawViewPanel(host, options, picture);
    return result != kExitDone ? result : WritePicture(picture, options.picturePath);
  }
  std::unique_ptr<HostViewport> viewport =
      RenderViewport(host, options.view.kind, options.view, options);
  if (!viewport) return kExitFailed;
  viewport->Redraw(host.scene.time);
  return WritePicture(viewport->Picture(), options.picturePath);
}
