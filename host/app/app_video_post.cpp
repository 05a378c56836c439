/*
 * Runs one image filter over a series of frames, either from a modal dialog or through
 * RunVideoPostJob called directly. ShowVideoPostDialog keeps a VideoPostDialog on its stack for as
 * long as the dialog is open, and the dialog procedure reaches it through DWLP_USER. TakeFilter
 * makes the filter picked in the list and Render runs the job with it. The paths, frame count,
 * filter choice and configurations live in the caller's VideoPostSettings, so they outlast the
 * dialog. RunVideoPostJob checks the job, reads the input once, then for each frame filters the
 * source bitmap and stages the result before committing it.
 */
#include "app/app_video_post.h"

#include "app/app_file_dialogs.h"
#include "files/staged_outputs.h"
#include "formats/image_file.h"
#include "formats/memory_bitmap.h"
#include "videopost/frame_path.h"
#include "windows/host_resources.h"

namespace {
const char kVideoPostCaption[] = "Video Post";

// FillDialog adds to stems and to the combo box together, so the list's selection index serves
// directly as an index into stems. The run, and the filter in it, ends with the dialog.
struct VideoPostDialog {
  Host& host;
  VideoPostSettings& settings;
  ProgressDisplay* progress;
  VideoPost run;
  std::vector<std::string> stems;  // of the filters the list shows, in its order
};

// Text beyond 4095 characters is cut, and an empty control gives an empty string.
std::string ItemText(HWND dialog, int id) {
  char text[4096] = "";
  GetDlgItemTextA(dialog, id, text, sizeof(text));
  return text;
}

std::string TooLarge(const std::string& path, const Image16& image) {
  return path + ": too large for memory (" + std::to_string(image.width) + " x " +
         std::to_string(image.height) + " pixels)";
}

// Gives back the decoded image as well as the bitmap: RunVideoPostJob refills the source from it
// for later frames without reading the file again.
bool ReadBitmap(const std::string& path, Image16& image, MemoryBitmap& bitmap,
                std::string& problem) {
  if (!ReadPng16(path, image, problem)) return false;
  if (bitmap.Assign(image)) return true;
  problem = TooLarge(path, image);
  return false;
}

// "frame.png" becomes "frame_%d.png": a name picked in the Save As dialog takes the number.
std::string WithFrameNumber(const std::string& path) {
  // A name that holds a % is taken to be a pattern already, so "a_%d.png" does not become
  // "a_%d_%d.png".
  if (path.find('%') != std::string::npos) return path;
  size_t slash = path.find_last_of("\\/");
  size_t dot = path.find_last_of('.');
  // A dot before the last separator belongs to a folder: "out.v2\frame" becomes "out.v2\frame_%d",
  // not "out_%d.v2\frame".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + "_%d";
  return path.substr(0, dot) + "_%d" + path.substr(dot);
}

void ReadJob(HWND dialog, VideoPostJob& job) {
  job.inputPath = ItemText(dialog, IDC_HOST_VP_INPUT);
  job.maskPath = ItemText(dialog, IDC_HOST_VP_MASK);
  job.outputPattern = ItemText(dialog, IDC_HOST_VP_OUTPUT);
  BOOL isNumber = FALSE;
  UINT frames = GetDlgItemInt(dialog, IDC_HOST_VP_FRAMES, &isNumber, FALSE);
  // Anything that is no number or above the limit becomes 0, which RunVideoPostJob refuses with
  // its range message. Comparing before the cast keeps a huge UINT from turning into a negative
  // int.
  job.frameCount = isNumber && frames <= (UINT)kMaxVideoPostFrames ? (int)frames : 0;
}

// Makes the filter of the list's current item, with the configuration it was last set up with.
void TakeFilter(HWND dialog, VideoPostDialog& state) {
  // With nothing selected this is -1; the range test then skips CreateFilter and the three buttons
  // below are disabled.
  int item = (int)SendDlgItemMessageA(dialog, IDC_HOST_VP_FILTER, CB_GETCURSEL, 0, 0);
  bool made =
      item >= 0 && item < (int)state.stems.size() && state.run.CreateFilter(state.stems[item]);
  ImageFilter* filter = made ? state.run.Filter() : nullptr;
  if (filter) {
    // The choice is remembered only once the filter was made, so a failed one leaves the earlier
    // stem in the settings.
    state.settings.filterStem = state.stems[item];
    auto stored = state.settings.blocks.find(state.settings.filterStem);
    if (stored != state.settings.blocks.end()) state.run.LoadConfigure(stored->second);
  }
  DWORD capability = filter ? filter->Capability() : 0;
  EnableWindow(GetDlgItem(dialog, IDC_HOST_VP_SETUP), (capability & IMGFLT_CONTROL) != 0);
  EnableWindow(GetDlgItem(dialog, IDC_HOST_VP_ABOUT), filter != nullptr);
  EnableWindow(GetDlgItem(dialog, IDOK), filter != nullptr);
}

void FillDialog(HWND dialog, VideoPostDialog& state) {
  HWND list = GetDlgItem(dialog, IDC_HOST_VP_FILTER);
  // The first filter is selected when the remembered one is not loaded.
  int selected = 0;
  for (const LoadedPlugin& plugin : state.host.plugins.Loaded()) {
    if (plugin.kind != PluginKind::ImageFilter || !plugin.classDesc) continue;
    const char* name = plugin.classDesc->ClassName();  // may be the plug-in's one buffer
    std::string text = name && name[0] ? name : plugin.Stem();
    // Before the push_back below, the size of stems is the index this plug-in is about to get.
    if (plugin.Stem() == state.settings.filterStem) selected = (int)state.stems.size();
    state.stems.push_back(plugin.Stem());
    SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  SendMessageA(list, CB_SETCURSEL, state.stems.empty() ? -1 : selected, 0);
  // CB_SETCURSEL sends no CBN_SELCHANGE, so the first filter has to be made by a direct call.
  TakeFilter(dialog, state);
  const VideoPostJob& job = state.settings.job;
  SetDlgItemTextA(dialog, IDC_HOST_VP_INPUT, job.inputPath.c_str());
  SetDlgItemTextA(dialog, IDC_HOST_VP_MASK, job.maskPath.c_str());
  SetDlgItemTextA(dialog, IDC_HOST_VP_OUTPUT, job.outputPattern.c_str());
  SetDlgItemInt(dialog, IDC_HOST_VP_FRAMES, (UINT)job.frameCount, FALSE);
  SetDlgItemTextA(dialog, IDC_HOST_VP_RESULT,
                  state.stems.empty() ? "No image filter is loaded." : "");
}

void Browse(HWND dialog, int editId, bool output) {
  std::string path;
  bool chosen = output ? AskFileToSave(dialog, AppFileKind::kPng, "Video Post Output", "", path)
                       : AskFileToOpen(dialog, AppFileKind::kPng, "Video Post Image", path);
  if (chosen) SetDlgItemTextA(dialog, editId, (output ? WithFrameNumber(path) : path).c_str());
}

void Render(HWND dialog, VideoPostDialog& state) {
  // The job is read into the settings, not a local, so what was typed is still there at the next
  // opening.
  ReadJob(dialog, state.settings.job);
  std::vector<std::string> written;
  std::string problem;
  bool done = RunVideoPostJob(state.run, state.settings.job, state.progress, written, problem);
  // Three frames read "Wrote 3 frames: a_0.png to a_2.png.", one reads "Wrote 1 frame: a_0.png."
  // and none "Wrote 0 frames.". After a stop the line still counts what was written, and the
  // message box gives the reason.
  std::string result =
      "Wrote " + std::to_string(written.size()) + " frame" + (written.size() == 1 ? "" : "s");
  if (!written.empty()) result += ": " + written.front();
  if (written.size() > 1) result += " to " + written.back();
  SetDlgItemTextA(dialog, IDC_HOST_VP_RESULT, (result + ".").c_str());
  if (!done) MessageBoxA(dialog, problem.c_str(), kVideoPostCaption, MB_OK | MB_ICONWARNING);
}

INT_PTR CALLBACK VideoPostProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until WM_INITDIALOG stores the pointer; a dialog gets messages such as WM_SETFONT before
  // that, hence the test of state below.
  VideoPostDialog* state = reinterpret_cast<VideoPostDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    FillDialog(dialog, *reinterpret_cast<VideoPostDialog*>(lParam));
    return TRUE;
  }
  if (!state || message != WM_COMMAND) return FALSE;
  ImageFilter* filter = state->run.Filter();
  switch (LOWORD(wParam)) {
    case IDC_HOST_VP_FILTER:
      if (HIWORD(wParam) == CBN_SELCHANGE) TakeFilter(dialog, *state);
      return TRUE;
    case IDC_HOST_VP_SETUP:
      // The host keeps the configuration only when the user confirmed the set-up.
      if (filter && filter->ShowControl(dialog) == 1)
        state->settings.blocks[state->settings.filterStem] = state->run.SaveConfigure();
      return TRUE;
    case IDC_HOST_VP_ABOUT:
      if (filter) filter->ShowAbout(dialog);
      return TRUE;
    case IDC_HOST_VP_INPUT_BROWSE: Browse(dialog, IDC_HOST_VP_INPUT, false); return TRUE;
    case IDC_HOST_VP_MASK_BROWSE: Browse(dialog, IDC_HOST_VP_MASK, false); return TRUE;
    case IDC_HOST_VP_OUTPUT_BROWSE: Browse(dialog, IDC_HOST_VP_OUTPUT, true); return TRUE;
    case IDOK: Render(dialog, *state); return TRUE;
    case IDCANCEL:
      // Closing keeps the fields too, even when nothing was rendered.
      ReadJob(dialog, state->settings.job);
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    default: return TRUE;
  }
}
}  // namespace

// The checks and the file reads come before the progress display is shown and before the run is
// given a bitmap, so their early returns have nothing to put back.
bool RunVideoPostJob(VideoPost& run, const VideoPostJob& job, ProgressDisplay* progress,
                     std::vector<std::string>& written, std::string& problem) {
  written.clear();
  if (!run.Filter()) {
    problem = "no image filter is set up";
    return false;
  }
  if (job.frameCount < 1 || job.frameCount > kMaxVideoPostFrames) {
    problem = "the number of frames must be from 1 to " + std::to_string(kMaxVideoPostFrames);
    return false;
  }
  std::string path;
  bool hasNumber = false;
  // Frame 0 is a trial: it tests the pattern and finds out whether it holds a number before any
  // work is done.
  if (job.outputPattern.empty() || !FramePath(job.outputPattern, 0, path, hasNumber)) {
    problem = "the output needs a file name, with at most one %d (or %0Nd) and no other %";
    return false;
  }
  // Without a number every frame would go to the same path and replace the one before; a single
  // frame needs none.
  if (job.frameCount > 1 && !hasNumber) {
    problem = "the output needs a %d in its name for the frame number";
    return false;
  }
  Image16 input, maskImage;
  MemoryBitmap source, mask;
  if (!ReadBitmap(job.inputPath, input, source, problem)) return false;
  if (!job.maskPath.empty() && !ReadBitmap(job.maskPath, maskImage, mask, problem)) return false;

  run.window.SetRecording(false);  // a line of every frame is no news for the record
  run.SetFrames(job.frameCount);
  run.SetMask(job.maskPath.empty() ? nullptr : &mask);
  if (progress) progress->ShowProgress(kVideoPostCaption);
  bool done = true;
  // Frame 0 uses what ReadBitmap put into source. The filter's result is written out from that
  // same bitmap, so without a refill frame 1 would be filtered on top of frame 0's result.
  for (int frame = 0; frame < job.frameCount && done; frame++) {
    // Video Post hands the filter a freshly rendered image for every frame.
    if (frame > 0 && !source.Assign(input)) {
      problem = TooLarge(job.inputPath, input);
      done = false;
      break;
    }
    run.SetSource(&source);
    if (!run.RenderFrame(frame)) {
      problem = "the filter stopped on frame " + std::to_string(frame);
      done = false;
      break;
    }
    FramePath(job.outputPattern, frame, path, hasNumber);
    // Each frame is in place whole or not at all; as a renderer does, the frames written before
    // a stop stay.
    StagedOutputs frameFile;
    std::string temporary = frameFile.Add(path, problem);
    if (temporary.empty() || !WriteFrameFile(temporary, path, source, input.bitDepth, problem) ||
        !frameFile.Commit(problem)) {
      problem = frameFile.InTermsOfOutputs(problem);
      done = false;
      break;
    }
    // Only a committed frame is listed, so the caller can rely on each path in written.
    written.push_back(path);
    // With 4 frames this shows 25, 50, 75 and 100. At the limit of 10000 frames the product
    // reaches 1000000, well within an int.
    bool cancel = progress && progress->UpdateProgress(100 * (frame + 1) / job.frameCount);
    // A cancel during the last frame is ignored, since the whole job is done by then.
    if (cancel && frame + 1 < job.frameCount) {
      problem = "Video Post cancelled after " + std::to_string(frame + 1) + " of " +
                std::to_string(job.frameCount) + " frames";
      done = false;
    }
  }
  // Both bitmaps are locals, while the run belongs to the caller and lives on, so it must not keep
  // their addresses. The loop leaves by break or by its condition, never by return, so a stopped
  // job comes through here as well.
  run.SetSource(nullptr);
  run.SetMask(nullptr);
  if (progress) progress->HideProgress();
  return done;
}

void ShowVideoPostDialog(Host& host, HWND owner, VideoPostSettings& settings,
                         ProgressDisplay* progress) {
  VideoPostDialog state{
      host, settings, progress, VideoPost(host.recorder, host.ip, host.plugins), {}};
  // DialogBoxParamA returns only after the dialog has ended, so the address of the local state
  // stays valid for the procedure.
  DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_HOST_VIDEO_POST), owner,
                  VideoPostProc, reinterpret_cast<LPARAM>(&state));
}
