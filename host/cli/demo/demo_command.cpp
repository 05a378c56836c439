// plughost demo OUTDIR: loads the build's plug-ins, lists them, takes pictures of the
// utilities' rollup pages and of the filter's two dialogs as the stand-in host shows them, runs
// the mesh and image commands on small samples it writes itself, has brisvel tile the script
// windows, and makes a small scene file of helpers with its dump, pictures of scenes in the
// viewports (demo_view_samples.h), of creation by mouse (creation_demo.h), of dravick's pieces,
// quillan's frames and the whole application (demo_gallery.h), the helpers and the split surface
// as glTF, and index.html, the page that shows them all. All of it is made in a folder beside
// OUTDIR and moved into OUTDIR only when every step succeeded, as any command's outputs are.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/command_rules.h"
#include "cli/commands.h"
#include "cli/demo/creation_demo.h"
#include "cli/demo/demo_gallery.h"
#include "cli/demo/demo_view_samples.h"
#include "cli/scene/scene_commands.h"
#include "drive/dialog_driver.h"
#include "drive/screenshot.h"
#include "files/file_names.h"
#include "files/files.h"
#include "formats/image_file.h"
#include "host.h"
#include "hostsdk/image_filter.h"

namespace {
const UINT_PTR kPictureTimer = 1;
const UINT kPictureDelayMs = 150;

// What the timer of a modal dialog does once the dialog is on screen.
std::string dialogPicturePath;
int dialogCloseButton = IDCANCEL;
bool dialogPictureTaken = false;

void CALLBACK TakeDialogPicture(HWND dialog, UINT, UINT_PTR timer, DWORD) {
  KillTimer(dialog, timer);
  dialogPictureTaken = SaveWindowScreenshot(dialog, dialogPicturePath);
  PressDialogButton(dialog, dialogCloseButton);
}

const char* const kDemo = "demo";

// A 6 x 4 grid of quads in three materials (left, middle and right columns), with texture
// coordinates: the sample for the mesh commands.
std::string SampleObj() {
  const int columns = 6, rows = 4;
  std::string text = "# plughost demo sample: three materials side by side\n";
  for (int y = 0; y <= rows; y++)
    for (int x = 0; x <= columns; x++) {
      text += "v " + std::to_string(x) + " " + std::to_string(y) + " 0\n";
      text += "vt " + std::to_string(x / (double)columns) + " " + std::to_string(y / (double)rows) +
              "\n";
    }
  const char* const materials[] = {"red", "green", "blue"};
  for (int band = 0; band < 3; band++) {
    text += std::string("usemtl ") + materials[band] + "\n";
    for (int y = 0; y < rows; y++)
      for (int x = band * 2; x < band * 2 + 2; x++) {
        int corner = y * (columns + 1) + x + 1;  // OBJ counts from 1
        int a = corner, b = corner + 1, c = corner + columns + 2, d = corner + columns + 1;
        text += "f " + std::to_string(a) + "/" + std::to_string(a) + " " + std::to_string(b) + "/" +
                std::to_string(b) + " " + std::to_string(c) + "/" + std::to_string(c) + " " +
                std::to_string(d) + "/" + std::to_string(d) + "\n";
      }
  }
  return text;
}

// A 64 x 48 picture with a white square in its middle: the sample frame for the filter.
bool WriteSampleFrame(const std::string& path) {
  const int width = 64, height = 48;
  std::vector<unsigned char> rgb((size_t)width * height * 3);
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      unsigned char* pixel = &rgb[((size_t)y * width + x) * 3];
      bool square = x >= 16 && x < 48 && y >= 8 && y < 40;
      pixel[0] = square ? 255 : (unsigned char)(x * 4);
      pixel[1] = square ? 255 : (unsigned char)(y * 5);
      pixel[2] = square ? 255 : 64;
    }
  return WritePng8(path, width, height, 3, rgb.data());
}

// corvane and dravick on the sample mesh, quillan on the sample frame with the white square as
// its mask, over four frames from blue to orange, and brisvel tiling the Listener and an Editor
// side by side over the viewports, with a picture of the screen.
bool RunSamples(const std::string& folder) {
  std::string mesh = folder + "\\sample.obj";
  std::string frame = folder + "\\sample.png";
  if (!WriteDemoText(mesh, SampleObj()) || !WriteSampleFrame(frame)) return false;
  bool complete = RunSampleCommand(
      "corvane", RunCorvaneCommand,
      {mesh, folder + "\\corvane_sample.obj", "--json", folder + "\\corvane_sample.json"});
  complete = RunSampleCommand("dravick", RunDravickCommand,
                              {mesh, folder + "\\dravick_pieces", "--keep", "--json",
                               folder + "\\dravick_sample.json"}) &&
             complete;
  complete = RunSampleCommand("quillan", RunQuillanCommand,
                              {frame, folder + "\\quillan_frame_%d.png", "--frames", "4", "--start",
                               "0,0,65535", "--end", "65535,32768,0", "--mask", frame}) &&
             complete;
  complete = RunSampleCommand("brisvel", RunBrisvelCommand,
                              {"listener:Left", "editor:Right", "--editor", "tile.ms - MAXScript",
                               "--json", folder + "\\brisvel_tiles.json", "--screenshot",
                               folder + "\\brisvel_tiles.png"}) &&
             complete;
  return complete;
}

// A scene of two helpers, a grey cube and a red sphere beside it, and its dump.
bool RunSceneSamples(const std::string& folder) {
  const std::string scene = folder + "\\helpers.scene";
  bool complete = RunSampleCommand("scene add-dummy", RunSceneAddDummy, {scene, "--size", "20"});
  complete =
      RunSampleCommand("scene add-dummy", RunSceneAddDummy,
                       {scene, "--at", "40,0,0", "--size", "15", "--sphere", "--color", "1,0,0"}) &&
      complete;
  complete = RunSampleCommand("scene dump", RunSceneDump,
                              {scene, "--json", folder + "\\helpers_scene.json"}) &&
             complete;
  return complete;
}

// The scene of helpers, each with its box or sphere and tripod as lines so that any viewer shows
// it, and the pieces of the split surface, as glTF.
bool RunGltfExports(const std::string& folder) {
  bool complete = RunSampleCommand(
      "scene export", RunSceneExport,
      {folder + "\\helpers.scene", folder + "\\helpers.glb", "--helpers", "lines"});
  complete = RunSampleCommand("scene export", RunSceneExport,
                              {folder + "\\dravick_split.scene", folder + "\\dravick_split.glb"}) &&
             complete;
  return complete;
}

bool PictureOfUtility(Host& host, const std::string& stem, const std::string& folder) {
  if (!host.OpenUtility(stem)) return false;
  std::string path = folder + "\\" + stem + "_rollup.png";
  bool taken = SaveWindowScreenshot(host.UtilityPage(), path);
  host.CloseUtility();
  return Wrote(taken, path);
}

// Shows one of the filter's modal dialogs, takes its picture once it is on screen and closes it
// with `closeButton`.
bool PictureOfFilterDialog(Host& host, DialogDriver& dialogs, ImageFilter* filter, bool about,
                           const std::string& path, int closeButton) {
  dialogPicturePath = path;
  dialogCloseButton = closeButton;
  dialogPictureTaken = false;
  dialogs.Then(
      [](HWND dialog) { SetTimer(dialog, kPictureTimer, kPictureDelayMs, TakeDialogPicture); });
  if (about)
    filter->ShowAbout(host.windows.Main());
  else
    filter->ShowControl(host.windows.Main());
  if (dialogs.PendingCount() > 0) return false;  // the dialog never showed
  return Wrote(dialogPictureTaken, path);
}

// The host with every plug-in loaded: the list, and the pictures of pages and dialogs.
bool ShowHost(const std::string& folder) {
  Host host;
  DialogDriver dialogs(host.recorder, host.windows.Main());
  bool allLoaded = host.LoadPlugins();
  std::string listing;
  for (const LoadedPlugin& plugin : host.plugins.Loaded()) listing += DescribePlugin(plugin) + "\n";
  for (const RefusedPlugin& refused : host.plugins.Refused())
    listing += DescribeRefusal(refused) + "\n";
  printf("%s", listing.c_str());
  bool complete = allLoaded && WriteDemoText(folder + "\\plugins.txt", listing);

  for (const char* stem : {"corvane", "dravick", "brisvel"})
    complete = PictureOfUtility(host, stem, folder) && complete;

  const LoadedPlugin* quillan = host.plugins.Find("quillan");
  ImageFilter* filter =
      quillan ? static_cast<ImageFilter*>(quillan->classDesc->Create(FALSE)) : nullptr;
  if (filter) {
    complete =
        PictureOfFilterDialog(host, dialogs, filter, true, folder + "\\quillan_about.png", IDOK) &&
        complete;
    complete = PictureOfFilterDialog(host, dialogs, filter, false, folder + "\\quillan_setup.png",
                                     IDCANCEL) &&
               complete;
    delete filter;
  } else {
    complete = false;
  }
  return complete;
}
}  // namespace

// One line for the steps' failures in terms of OUTDIR: a write that failed (a full disk, a
// denied access) is the reason none of OUTDIR could be made, and so is a lack of memory, both
// exit 2; otherwise each failure, with the files named where they would have been, and exit 1.
int DemoFailure(const std::vector<std::string>& failures, const std::string& work,
                const std::string& folder) {
  for (const std::string& line : failures)
    for (const char* failed : {"cannot write ", "cannot make the folder "}) {
      const std::string start = failed + work;
      size_t at = line.find(start);
      size_t reason = at == std::string::npos ? at : line.find(": ", at + start.size());
      if (reason != std::string::npos)
        return CommandFailure(kDemo, kExitUsage,
                              "cannot write " + folder + ": " + line.substr(reason + 2));
    }
  for (const std::string& line : failures)
    if (line.find("too large for memory") != std::string::npos)
      return CommandFailure(kDemo, kExitUsage, folder + ": too large for memory");
  for (const std::string& line : failures) fprintf(stderr, "%s\n", AsShown(line).c_str());
  return CommandFailure(
      kDemo, kExitFailed,
      "some pictures or files could not be made; " + folder + " is left as it was");
}

// Stages every file of `work` (and of its folders) for its place in `folder`.
bool StageMadeFiles(const std::string& work, const std::string& folder, StagedOutputs& outputs,
                    std::string& problem) {
  std::vector<FolderEntry> entries;
  if (!ListFolder(work, entries, problem) || !outputs.MakeFolder(folder, problem)) return false;
  for (const FolderEntry& entry : entries) {
    const std::string from = work + "\\" + entry.name, to = folder + "\\" + entry.name;
    bool staged = entry.isFolder ? StageMadeFiles(from, to, outputs, problem)
                                 : outputs.AddFinished(to, from, problem);
    if (!staged) return false;
  }
  return true;
}

int RunDemoCommand(const Arguments& arguments) {
  if (arguments.size() != 1) return UsageError("demo: give the folder for the pictures");
  std::string folder = WithoutTrailingSeparators(arguments[0]);
  std::string problem = CheckCommandPaths({{}, {folder}, ""});
  if (!problem.empty()) return CommandFailure(kDemo, kExitUsage, problem);
  StagedOutputs outputs;
  if (!outputs.MakeFolders(folder, problem)) return CommandFailure(kDemo, kExitUsage, problem);
  // Beside OUTDIR, so that its files move into OUTDIR on the same volume.
  const std::string work = folder + "." + std::to_string(GetCurrentProcessId()) + ".partial";
  bool made = false;
  if (!MakeFolder(work, made, problem)) {
    size_t at = problem.find(work);
    if (at != std::string::npos) problem.replace(at, work.size(), folder);
    return CommandFailure(kDemo, kExitUsage, problem);
  }
  SetDemoFolders(work, folder);

  std::vector<std::string> failures;
  KeepFailures(&failures);
  bool complete = ShowHost(work);
  // The commands make hosts of their own, one at a time, after this one is gone.
  complete = RunSamples(work) && complete;
  complete = RunSceneSamples(work) && complete;
  complete = RunViewSamples(work) && complete;
  complete = RunCreationDemo(work) && complete;
  complete = RunGalleryPictures(work) && complete;
  complete = RunGltfExports(work) && complete;
  complete = WriteDemoPage(work) && complete;
  KeepFailures(nullptr);
  int result = kExitDone;
  if (!complete) {
    result = DemoFailure(failures, work, folder);
  } else if (!StageMadeFiles(work, folder, outputs, problem)) {
    result = CommandFailure(kDemo, kExitUsage, problem);
  } else {
    result = CommitOutputs(kDemo, outputs);
  }
  outputs.Discard();
  RemoveFolderTree(work);
  SetDemoFolders("", "");
  return result;
}
