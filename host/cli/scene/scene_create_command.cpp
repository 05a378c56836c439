// plughost scene create-dummy: DummyHelpers made as an artist makes them, in create mode, with
// the rollup set up first and one mouse drag per dummy in a real viewport window.
//
// The command opens SCENE (or an empty scene), sizes the viewports, enters create mode for
// fennock's DummyHelper, sets the rollup's controls through their own messages as a user would
// (the shape, the check boxes, the axis length typed into its edit box, a colour picked in the
// swatch's picker), and then, without leaving create mode, drags once per --drag: the left
// button pressed at the first point, a few moves along the way, the release at the second. The
// rollup's settings become the class defaults from which each next dummy starts; the tripod and
// the axis length are no class defaults, so every dummy after the first shows its tripod at
// axis length 20 whatever the rollup shows. With --abort a right click comes before every
// release. Each dummy made is printed with its position, its edge length and what the edge
// length spinner shows after the release; SCENE is saved when at least one was made.

#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_support.h"
#include "cli/scene/scene_commands.h"
#include "cli/scene/scene_support.h"
#include "cli/scene/scene_view_support.h"
#include "drive/dialog_driver.h"
#include "drive/ui_input.h"
#include "fennock/dummy_helper_ids.h"
#include "fennock/resource.h"
#include "hostsdk/custom_controls.h"
#include "scene/chunk_io.h"
#include "scene/transforms.h"
#include "viewport/viewport_input.h"

namespace {
const char* const kCreateDummy = "create-dummy";
const char* const kUsage =
    "plughost scene create-dummy SCENE --drag X0,Y0 X1,Y1 [--drag X0,Y0 X1,Y1]... [--view V] "
    "[--size WxH] [--zoom Z] [--sphere] [--pick-color R,G,B] [--no-box] [--no-tripod] "
    "[--axis L] [--grid-snap] [--abort]";
const int kMovesPerDrag = 4;
const int kDefaultWidth = 640;
const int kDefaultHeight = 480;
const int kLargestSide = 4096;  // a viewport side; four of them and the panel beside fit a window
const long long kLargestCoordinate = 32767;  // a mouse message carries 16-bit coordinates
const int kLargestColorByte = 255;

struct Drag {
  POINT from, to;
};

struct CreateOptions {
  std::string scenePath;
  std::vector<Drag> drags;
  ViewKind view = ViewKind::Top;
  int width = kDefaultWidth;
  int height = kDefaultHeight;
  float zoom = 1.0f;
  bool sphere = false;
  bool pickColor = false;
  int color[3] = {0, 0, 0};
  bool noBox = false;
  bool noTripod = false;
  std::string axisText;  // typed into the axis length box as given
  bool gridSnap = false;
  bool abort = false;
};

// "X,Y" with each coordinate a 16-bit signed integer.
bool ParsePoint(const std::string& text, POINT& point) {
  size_t comma = text.find(',');
  long long x, y;
  if (comma == std::string::npos ||
      !ParseInt(text.substr(0, comma), -kLargestCoordinate - 1, kLargestCoordinate, x) ||
      !ParseInt(text.substr(comma + 1), -kLargestCoordinate - 1, kLargestCoordinate, y))
    return false;
  point.x = (LONG)x;
  point.y = (LONG)y;
  return true;
}

bool ParseSize(const std::string& text, int& width, int& height) {
  size_t x = text.find('x');
  long long w, h;
  if (x == std::string::npos || !ParseInt(text.substr(0, x), 1, kLargestSide, w) ||
      !ParseInt(text.substr(x + 1), 1, kLargestSide, h))
    return false;
  width = (int)w;
  height = (int)h;
  return true;
}

bool ParseColorBytes(const std::string& text, int* bytes) {
  size_t start = 0;
  for (int i = 0; i < 3; i++) {
    size_t comma = text.find(',', start);
    bool last = i == 2;
    if (last != (comma == std::string::npos)) return false;
    long long value;
    std::string part = text.substr(start, last ? std::string::npos : comma - start);
    if (!ParseInt(part, 0, kLargestColorByte, value)) return false;
    bytes[i] = (int)value;
    start = comma + 1;
  }
  return true;
}

// Empty when the arguments are sound, else what is wrong with them.
std::string ParseCreateOptions(const Arguments& arguments, CreateOptions& options) {
  std::vector<std::string> paths;
  for (size_t i = 0; i < arguments.size(); i++) {
    const std::string& argument = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    const std::string value = hasValue ? arguments[i + 1] : "";
    if (argument == "--drag") {
      Drag drag;
      if (i + 2 >= arguments.size() || !ParsePoint(arguments[i + 1], drag.from) ||
          !ParsePoint(arguments[i + 2], drag.to))
        return "--drag takes two pixel points X0,Y0 X1,Y1";
      options.drags.push_back(drag);
      i += 2;
    } else if (argument == "--view") {
      if (!hasValue || !ParseViewKeyword(value, options.view))
        return "--view takes top, front, left or persp";
      i++;
    } else if (argument == "--size") {
      if (!hasValue || !ParseSize(value, options.width, options.height))
        return "--size takes WxH with each side from 1 to " + std::to_string(kLargestSide);
      i++;
    } else if (argument == "--zoom") {
      if (!hasValue || !ParseZoom(value, options.zoom)) return kZoomLimits;
      i++;
    } else if (argument == "--pick-color") {
      if (!hasValue || !ParseColorBytes(value, options.color))
        return "--pick-color takes R,G,B with each value from 0 to 255";
      options.pickColor = true;
      i++;
    } else if (argument == "--axis") {
      float length;
      if (!hasValue || !ParseFloat(value, length) || length < 0.0f)
        return "--axis takes a length of 0 or more";
      options.axisText = value;
      i++;
    } else if (argument == "--sphere") {
      options.sphere = true;
    } else if (argument == "--no-box") {
      options.noBox = true;
    } else if (argument == "--no-tripod") {
      options.noTripod = true;
    } else if (argument == "--grid-snap") {
      options.gridSnap = true;
    } else if (argument == "--abort") {
      options.abort = true;
    } else if (argument.size() > 1 && argument[0] == '-') {
      return "unknown option " + argument;
    } else {
      paths.push_back(argument);
    }
  }
  if (paths.size() != 1 || options.drags.empty())
    return std::string("needs one SCENE and at least one --drag (") + kUsage + ")";
  options.scenePath = paths[0];
  return CheckEditPaths(options.scenePath, {{}, {}, ""});
}

int ViewIndex(ViewKind kind) {
  for (int i = 0; i < ViewportPanel::kViewportCount; i++)
    if (kViewKinds[i] == kind) return i;
  return kExitDone;
}

void ClickCheckBoxOff(HWND rollup, int checkBoxId) {
  if (IsDlgButtonChecked(rollup, checkBoxId) == BST_CHECKED) ClickControl(rollup, checkBoxId);
}

// The rollup's controls as the options give them, in the order a user meets them.
bool SetUpRollup(HWND rollup, DialogDriver& dialogs, const CreateOptions& options) {
  if (options.sphere) ChooseComboItem(rollup, IDC_OBJECT_TYPE, kDummyObjectTypeSphere);
  if (options.noBox) ClickCheckBoxOff(rollup, IDC_SHOW_BOUNDING_OBJECT);
  if (options.noTripod) ClickCheckBoxOff(rollup, IDC_SHOW_AXIS_TRIPOD);
  if (!options.axisText.empty()) TypeIntoEdit(rollup, IDC_AXIS_LENGTH_EDIT, options.axisText);
  return !options.pickColor || PickColor(rollup, dialogs, options.color);
}

float SpinnerValue(HWND rollup, int spinnerId) {
  ISpinnerControl* spinner = GetISpinner(GetDlgItem(rollup, spinnerId));
  if (!spinner) return 0.0f;
  float value = spinner->GetFVal();
  ReleaseISpinner(spinner);
  return value;
}

// The edge length as the helper's Save writes it; false when it writes none.
bool SavedEdgeLength(Object* helper, float& edgeLength) {
  SceneChunkWriter writer;
  ChunkSave save(writer);
  std::string problem;
  if (helper->Save(&save) != IO_OK || !save.Finished(problem)) return false;
  const std::vector<uint8_t>& bytes = writer.Bytes();
  SceneChunkReader reader(bytes.data(), bytes.size());
  while (reader.OpenChunk() == SceneChunkResult::kOk) {
    if (reader.ChunkId() == kDummyChunkEdgeLength && reader.PayloadSize() == sizeof(edgeLength))
      return reader.Read(&edgeLength, sizeof(edgeLength)) == sizeof(edgeLength);
    reader.CloseChunk();
  }
  return false;
}

void PrintMadeNode(Host& host, HostNode* node, HWND rollup) {
  float edgeLength = 0.0f;
  std::string edgeText =
      SavedEdgeLength(node->GetObjectRef(), edgeLength) ? FloatText(edgeLength) : "unknown";
  printf("%s  position %s  edgeLength %s  spinner %d %s\n", EscapedName(node->Name()).c_str(),
         PointText(node->GetNodeTM(host.ip.GetTime(), nullptr).GetTrans()).c_str(),
         edgeText.c_str(), IDC_EDGE_LENGTH_SPINNER,
         FloatText(SpinnerValue(rollup, IDC_EDGE_LENGTH_SPINNER)).c_str());
}
}  // namespace

int RunSceneCreateDummy(const Arguments& arguments) {
  CreateOptions options;
  std::string problem = ParseCreateOptions(arguments, options);
  if (!problem.empty()) return SceneFailure(kCreateDummy, kExitUsage, problem);

  Host host;
  DialogDriver dialogs(host.recorder, host.windows.Main());  // no dialog waits for a user
  host.LoadPlugins();
  FileLock lock;  // held until the scene is saved
  int opened = OpenSceneFileToEdit(kCreateDummy, host, options.scenePath, true, lock);
  if (opened != kExitDone) return opened;
  if (!SizeViewports(host.windows, host.viewports, options.width, options.height))
    return SceneFailure(kCreateDummy, kExitFailed,
                        "the viewports cannot be " + std::to_string(options.width) + " x " +
                            std::to_string(options.height) + " pixels");
  int viewIndex = ViewIndex(options.view);
  HostViewport& viewport = host.viewports.Viewport(viewIndex);
  viewport.SetZoom(options.zoom);
  viewport.snapSettings.gridSnap = options.gridSnap;
  host.viewports.RedrawAll(host.ip.GetTime());

  if (!StartDummyCreation(host))
    return SceneFailure(kCreateDummy, kExitFailed,
                        "create mode cannot start for DummyHelper (is fennock.dlo loaded?)");
  if (host.windows.Pages().empty())
    return SceneFailure(kCreateDummy, kExitFailed, "the DummyHelper showed no rollup");
  HWND rollup = host.windows.Pages().back().window;
  if (!SetUpRollup(rollup, dialogs, options))
    return SceneFailure(kCreateDummy, kExitFailed, "the colour swatch opened no colour picker");

  HWND window = host.viewports.Window(viewIndex);
  for (const Drag& drag : options.drags) {
    size_t madeBefore = host.createMode.MadeNodes().size();
    DragIn(window, drag.from, drag.to, kMovesPerDrag, [&] {
      if (options.abort) RightClickIn(window, drag.to.x, drag.to.y, true);
    });
    if (host.createMode.MadeNodes().size() > madeBefore)
      PrintMadeNode(host, host.createMode.MadeNodes().back(), rollup);
  }
  bool madeAny = !host.createMode.MadeNodes().empty();
  host.createMode.End();
  if (!madeAny)
    return SceneFailure(kCreateDummy, kExitFailed, "no dummy was made: every drag was aborted");
  return SaveSceneFileFor(kCreateDummy, host, options.scenePath);
}
