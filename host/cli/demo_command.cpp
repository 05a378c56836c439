// plughost demo OUTDIR: loads the build's plug-ins, lists them, and takes pictures of the
// utilities' rollup pages and of the filter's two dialogs as the stand-in host shows them.
#include <cstdio>
#include <string>

#include "commands.h"
#include "dialog_driver.h"
#include "host.h"
#include "hostsdk/image_filter.h"
#include "screenshot.h"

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

// Makes a folder and the folders above it.
bool MakeFolders(const std::string& path) {
  for (size_t slash = path.find_first_of("\\/", 1); slash != std::string::npos;
       slash = path.find_first_of("\\/", slash + 1))
    CreateDirectoryA(path.substr(0, slash).c_str(), nullptr);
  CreateDirectoryA(path.c_str(), nullptr);
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool WriteText(const std::string& path, const std::string& text) {
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) return false;
  bool written = fwrite(text.data(), 1, text.size(), file) == text.size();
  return fclose(file) == 0 && written;
}

bool PictureOfUtility(Host& host, const std::string& stem, const std::string& folder) {
  if (!host.OpenUtility(stem)) return false;
  std::string path = folder + "\\" + stem + "_rollup.png";
  bool taken = SaveWindowScreenshot(host.UtilityPage(), path);
  host.CloseUtility();
  if (taken) printf("wrote %s\n", path.c_str());
  return taken;
}

// Shows one of the filter's modal dialogs, takes its picture once it is on screen and closes it
// with `closeButton`.
bool PictureOfFilterDialog(Host& host, DialogDriver& dialogs, ImageFilter* filter, bool about,
                           const std::string& path, int closeButton) {
  dialogPicturePath = path;
  dialogCloseButton = closeButton;
  dialogPictureTaken = false;
  dialogs.Then([](HWND dialog) { SetTimer(dialog, kPictureTimer, kPictureDelayMs, TakeDialogPicture); });
  if (about)
    filter->ShowAbout(host.windows.Main());
  else
    filter->ShowControl(host.windows.Main());
  if (dialogs.PendingCount() > 0) return false;  // the dialog never showed
  if (dialogPictureTaken) printf("wrote %s\n", path.c_str());
  return dialogPictureTaken;
}
}  // namespace

int RunDemoCommand(const Arguments& arguments) {
  if (arguments.size() != 1) return UsageError("demo: give the folder for the pictures");
  std::string folder = arguments[0];
  if (!MakeFolders(folder)) return UsageError("demo: cannot make the folder " + folder);

  Host host;
  DialogDriver dialogs(host.recorder, host.windows.Main());
  bool allLoaded = host.LoadPlugins();
  std::string listing;
  for (const LoadedPlugin& plugin : host.plugins.Loaded()) listing += DescribePlugin(plugin) + "\n";
  for (const RefusedPlugin& refused : host.plugins.Refused())
    listing += DescribeRefusal(refused) + "\n";
  printf("%s", listing.c_str());
  bool complete = allLoaded && WriteText(folder + "\\plugins.txt", listing);

  for (const char* stem : {"corvane", "dravick", "brisvel"})
    complete = PictureOfUtility(host, stem, folder) && complete;

  const LoadedPlugin* quillan = host.plugins.Find("quillan");
  ImageFilter* filter = quillan ? static_cast<ImageFilter*>(quillan->classDesc->Create(FALSE)) : nullptr;
  if (filter) {
    complete = PictureOfFilterDialog(host, dialogs, filter, true, folder + "\\quillan_about.png", IDOK) &&
               complete;
    complete = PictureOfFilterDialog(host, dialogs, filter, false, folder + "\\quillan_setup.png",
                                     IDCANCEL) &&
               complete;
    delete filter;
  } else {
    complete = false;
  }
  if (!complete) fprintf(stderr, "plughost: demo: some pictures or files could not be made\n");
  return complete ? 0 : 1;
}
