// plughost scene pick and plughost scene snap: what lies under a screen point of a viewport.
//
// pick SCENE X Y [--view V] [--size WxH] [--zoom Z] [--rect X2,Y2] [--circle R] [--crossing]
//   prints the nodes that a click at (X, Y) hits, or an area from (X, Y): the rectangle to
//   (X2, Y2), the circle of radius R around it; an area is a window (what lies wholly inside it)
//   unless --crossing (whatever it touches). Names one a line in scene order; exit 1 when none.
// snap SCENE X Y [--view V] [--size WxH] [--zoom Z] [--strength PX] [--in-plane]
//   prints the best snap point that the objects offer within PX pixels of (X, Y) (default 8),
//   on the construction plane only with --in-plane, as "world: x y z" and "screen: x y"; exit 1
//   when there is none.
// Both read the scene file and leave it as it is; frozen nodes are neither hit nor snapped to.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_support.h"
#include "cli/scene/scene_commands.h"
#include "cli/scene/scene_support.h"
#include "cli/scene/scene_view_support.h"

namespace {
const char* const kPick = "pick";
const char* const kSnap = "snap";

// What both commands take: SCENE X Y and the view options.
struct CursorOptions {
  std::string scenePath;
  IPoint2 cursor;
  SceneViewOptions view;
};

// Sorts out the view options and the three positional arguments; every other option goes to
// `takeOption`, which returns false for an option it does not know and may set `problem`.
template <class TakeOption>
std::string ParseCursorOptions(const Arguments& arguments, const char* usage,
                               CursorOptions& options, TakeOption takeOption) {
  std::vector<std::string> positional;
  for (size_t i = 0; i < arguments.size(); i++) {
    const std::string& argument = arguments[i];
    std::string problem;
    if (TakeViewOption(arguments, i, false, options.view, problem) || takeOption(i, problem)) {
      if (!problem.empty()) return problem;
    } else if (argument.size() > 1 && argument[0] == '-' && argument[1] != '-' &&
               argument.find_first_not_of("-0123456789") == std::string::npos) {
      positional.push_back(argument);  // a negative coordinate
    } else if (argument.size() > 1 && argument[0] == '-') {
      return "unknown option " + argument;
    } else {
      positional.push_back(argument);
    }
  }
  if (positional.size() != 3)
    return std::string("needs SCENE, X and Y (plughost scene ") + usage + ")";
  options.scenePath = positional[0];
  int x = 0, y = 0;
  if (!ParseScreenCoordinate(positional[1], x) || !ParseScreenCoordinate(positional[2], y))
    return "X and Y are whole numbers of pixels from -" + std::to_string(kMaxScreenCoordinate) +
           " to " + std::to_string(kMaxScreenCoordinate);
  options.cursor = IPoint2(x, y);
  return "";
}

const char kPickUsage[] =
    "pick SCENE X Y [--view V] [--size WxH] [--zoom Z] [--rect X2,Y2] [--circle R] [--crossing]";
const char kSnapUsage[] =
    "snap SCENE X Y [--view V] [--size WxH] [--zoom Z] [--strength PX] [--in-plane]";
}  // namespace

int RunScenePick(const Arguments& arguments) {
  CursorOptions options;
  PickArea area;
  bool crossing = false;
  int radius = 0;
  std::string problem = ParseCursorOptions(
      arguments, kPickUsage, options, [&](size_t& i, std::string& optionProblem) {
        const std::string& option = arguments[i];
        if (option == "--crossing") {
          crossing = true;
          return true;
        }
        if (option != "--rect" && option != "--circle") return false;
        if (area.type != POINT_RGN) {
          optionProblem = "give one area, --rect or --circle";
        } else if (i + 1 >= arguments.size()) {
          optionProblem = option + " needs a value";
        } else if (option == "--rect") {
          area.type = RECT_RGN;
          if (!ParseScreenPoint(arguments[++i], area.points[1]))
            optionProblem =
                "--rect takes the other corner as X2,Y2, each a whole number of "
                "pixels from -" +
                std::to_string(kMaxScreenCoordinate) + " to " +
                std::to_string(kMaxScreenCoordinate);
        } else {
          area.type = CIRCLE_RGN;
          if (!ParseScreenCoordinate(arguments[++i], radius) || radius < 0)
            optionProblem = "--circle takes a radius of pixels from 0 to " +
                            std::to_string(kMaxScreenCoordinate);
        }
        return true;
      });
  if (problem.empty() && crossing && area.type == POINT_RGN)
    problem = "--crossing is for an area, --rect or --circle";
  if (!problem.empty()) return SceneFailure(kPick, kExitUsage, problem);

  area.points[0] = options.cursor;
  if (area.type == CIRCLE_RGN)  // MakeHitRegion takes a point on the circle
    area.points[1] = IPoint2(options.cursor.x + radius, options.cursor.y);
  area.crossing = area.type == POINT_RGN || crossing;

  Host host;
  int opened = OpenSceneToLook(kPick, host, options.scenePath);
  if (opened != kExitDone) return opened;
  std::unique_ptr<HostViewport> viewport =
      MakeSceneViewport(kPick, host, options.view.kind, options.view);
  if (!viewport) return kExitFailed;
  std::vector<HostNode*> hits = viewport->Pick(host.scene.time, area);
  for (HostNode* node : hits) printf("%s\n", EscapedName(node->Name()).c_str());
  if (hits.empty()) return SceneFailure(kPick, kExitFailed, "no node was hit");
  return kExitDone;
}

int RunSceneSnap(const Arguments& arguments) {
  CursorOptions options;
  int strength = ViewportSnapSettings().strength;
  DWORD flags = 0;
  std::string problem = ParseCursorOptions(
      arguments, kSnapUsage, options, [&](size_t& i, std::string& optionProblem) {
        const std::string& option = arguments[i];
        if (option == "--in-plane") {
          flags |= SNAP_IN_PLANE;
          return true;
        }
        if (option != "--strength") return false;
        if (i + 1 >= arguments.size() || !ParseScreenCoordinate(arguments[++i], strength) ||
            strength < 0)
          optionProblem = "--strength takes a number of pixels from 0 to " +
                          std::to_string(kMaxScreenCoordinate);
        return true;
      });
  if (!problem.empty()) return SceneFailure(kSnap, kExitUsage, problem);

  Host host;
  int opened = OpenSceneToLook(kSnap, host, options.scenePath);
  if (opened != kExitDone) return opened;
  std::unique_ptr<HostViewport> viewport =
      MakeSceneViewport(kSnap, host, options.view.kind, options.view);
  if (!viewport) return kExitFailed;
  SnapInfo snap;
  if (!viewport->SnapToObjects(host.scene.time, options.cursor, strength, flags, snap))
    return SceneFailure(kSnap, kExitFailed,
                        "no snap point within " + std::to_string(strength) + " pixels");
  printf("world: %s %s %s\n", ShortFloatText(snap.bestWorld.x).c_str(),
         ShortFloatText(snap.bestWorld.y).c_str(), ShortFloatText(snap.bestWorld.z).c_str());
  printf("screen: %s %s\n", ShortFloatText(snap.bestScreen.x).c_str(),
         ShortFloatText(snap.bestScreen.y).c_str());
  return kExitDone;
}
