#include "cli/demo/demo_view_samples.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "cli/cli_support.h"
#include "cli/command_rules.h"
#include "cli/scene/scene_commands.h"
#include "cli/scene/scene_support.h"
#include "corvane/resource.h"
#include "drive/ui_input.h"
#include "files/files.h"
#include "host.h"

namespace {
std::string demoWorkFolder;
std::string demoOutputFolder;

struct SampleHelper {
  const char* name;
  const char* at;
  const char* size;
  bool sphere;
  const char* color;
};

// Spread over about 110 units around the origin, above and below the ground plane as well.
const SampleHelper kSampleHelpers[] = {
    {"BigCube", "0,0,0", "60", false, "0.9,0.3,0.2"},
    {"SmallCube", "75,35,10", "20", false, "0.2,0.8,0.3"},
    {"BlueCube", "-75,-45,0", "35", false, "0.3,0.5,1"},
    {"GoldSphere", "-65,55,20", "50", true, "1,0.8,0.2"},
    {"VioletSphere", "65,-65,-10", "25", true, "0.8,0.3,0.9"},
    {"CyanSphere", "10,75,-25", "70", true, "0.3,0.9,0.9"},
};

bool HelperViews(const std::string& folder) {
  const std::string scene = folder + "\\helpers_views.scene";
  bool complete = true;
  for (const SampleHelper& helper : kSampleHelpers) {
    Arguments arguments = {scene,    "--name",    helper.name, "--at",      helper.at,
                           "--size", helper.size, "--color",   helper.color};
    if (helper.sphere) arguments.push_back("--sphere");
    complete = RunSampleCommand("scene add-dummy", RunSceneAddDummy, arguments) && complete;
  }
  return RunSampleCommand(
             "scene render", RunSceneRender,
             {scene, folder + "\\helpers_views.png", "--view", "all", "--size", "1280x960",
              "--zoom", "0.5", "--select", "GoldSphere", "--freeze", "BlueCube"}) &&
         complete;
}

// A gently domed 12 x 8 grid of quads, 10 units each, around the origin: three bands of
// materials from left to right, with a patch of a fourth in the middle, so that borders run
// between the bands and around the patch.
std::string SurfaceObj() {
  const int columns = 12, rows = 8;
  const double cell = 10.0;
  std::string text = "# plughost demo: a surface of four materials\n";
  for (int y = 0; y <= rows; y++)
    for (int x = 0; x <= columns; x++) {
      double u = (x - columns / 2) * cell, v = (y - rows / 2) * cell;
      double height = 20.0 * std::cos(u / 60.0) * std::cos(v / 40.0);
      char line[96];
      snprintf(line, sizeof(line), "v %g %g %.3f\n", u, v, height);
      text += line;
    }
  const char* const materials[] = {"left", "middle", "right", "patch"};
  for (int y = 0; y < rows; y++)
    for (int x = 0; x < columns; x++) {
      bool patch = x >= 5 && x < 7 && y >= 3 && y < 5;
      int material = patch ? 3 : x / 4;
      int corner = y * (columns + 1) + x + 1;  // OBJ counts from 1
      text += std::string("usemtl ") + materials[material] + "\n";
      text += "f " + std::to_string(corner) + " " + std::to_string(corner + 1) + " " +
              std::to_string(corner + columns + 2) + " " + std::to_string(corner + columns + 1) +
              "\n";
    }
  return text;
}

// Opens `scenePath`, has corvane's "Select" run on its node `nodeName` as a user would (the node
// selected, the panel open, the button pressed), and saves the result, the node no longer
// selected so that its vertex colours show, as `resultPath`.
bool SelectWithCorvane(const std::string& scenePath, const std::string& nodeName,
                       const std::string& resultPath) {
  Host host;
  host.LoadPlugins();
  if (OpenSceneFile("corvane demo", host, scenePath, false) != 0) return false;
  HostNode* node = host.scene.FindNode(nodeName);
  if (!node || !host.OpenUtility("corvane") || !host.UtilityPage()) return false;
  host.scene.ClearSelection();
  host.scene.Select(node);
  int notificationsBefore = node->NotificationCount();
  ClickControl(host.UtilityPage(), IDC_SELECT);
  bool selected = node->NotificationCount() > notificationsBefore;
  host.CloseUtility();
  host.scene.ClearSelection();
  printf("corvane \"Select\" on %s: %s\n", nodeName.c_str(), selected ? "done" : "failed");
  return selected && SaveSceneFileFor("corvane demo", host, resultPath) == 0;
}

bool CorvaneViews(const std::string& folder) {
  const std::string mesh = folder + "\\surface.obj";
  const std::string before = folder + "\\corvane_before.scene";
  const std::string after = folder + "\\corvane_after.scene";
  if (!WriteDemoText(mesh, SurfaceObj())) return false;
  const Arguments view = {"--view", "persp", "--size", "800x600", "--zoom", "0.2"};
  auto render = [&](const std::string& scene, const char* picture) {
    Arguments arguments = {scene, folder + "\\" + picture};
    arguments.insert(arguments.end(), view.begin(), view.end());
    return RunSampleCommand("scene render", RunSceneRender, arguments);
  };
  return RunSampleCommand("scene import", RunSceneImport, {before, mesh, "--name", "Surface"}) &&
         render(before, "corvane_before.png") && SelectWithCorvane(before, "Surface", after) &&
         render(after, "corvane_after.png");
}
}  // namespace

void SetDemoFolders(const std::string& workFolder, const std::string& outputFolder) {
  demoWorkFolder = workFolder;
  demoOutputFolder = outputFolder;
}

bool RunSampleCommand(const char* name, int (*command)(const Arguments&),
                      const Arguments& arguments) {
  std::string line = std::string("plughost ") + name;
  for (const std::string& argument : arguments) line += " " + argument;
  int exitCode = command(arguments);
  printf("%s: exit %d\n", AsShown(line).c_str(), exitCode);
  return exitCode == kExitDone;
}

bool Wrote(bool written, const std::string& path) {
  if (written) printf("wrote %s\n", AsShown(path).c_str());
  return written;
}

namespace {
// `text` with every `from` replaced by `to`.
std::string Replaced(const std::string& text, const std::string& from, const std::string& to) {
  std::string replaced = text;
  for (size_t at = replaced.find(from); at != std::string::npos;
       at = replaced.find(from, at + to.size()))
    replaced.replace(at, from.size(), to);
  return replaced;
}
}  // namespace

std::string AsShown(const std::string& text) {
  if (demoWorkFolder.empty()) return text;
  // A name inside the work folder is shown joined to OUTDIR with OUTDIR's own separator.
  std::string shown = Replaced(text, demoWorkFolder + "\\", JoinedPath(demoOutputFolder, ""));
  return Replaced(shown, demoWorkFolder, demoOutputFolder);
}

bool WriteDemoText(const std::string& path, const std::string& text) {
  std::string problem;
  if (WriteNewFile(path, text.data(), text.size(), problem)) return true;
  CommandFailure("demo", kExitUsage, problem);
  return false;
}

bool RunViewSamples(const std::string& folder) {
  bool complete = HelperViews(folder);
  return CorvaneViews(folder) && complete;
}
