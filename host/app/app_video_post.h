// Rendering > Video Post in the application: a queue of one image filter run over the frames of
// a PNG image, with the filter's Setup and About dialogs, writing each frame to a file.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "host.h"
#include "videopost/video_post.h"

const int kMaxVideoPostFrames = 10000;

struct VideoPostJob {
  std::string inputPath;
  std::string maskPath;       // empty: no mask
  std::string outputPattern;  // a %d (or %0Nd) takes the frame number; needed for two frames on
  int frameCount = 4;
};

// What the dialog keeps from one opening to the next while the application runs.
struct VideoPostSettings {
  std::string filterStem;
  VideoPostJob job;
  std::map<std::string, std::vector<unsigned char>> blocks;  // per filter, as last set up
};

// Renders frames 0..frameCount-1 of the job through the run's filter, each from a fresh copy of
// the input image, and writes each as the pattern says (frame_file: .pam exactly, else an 8-bit
// PNG). `progress` (may be null) shows the frames done, and Escape there stops the run after the
// frame under way. False, with a line naming the file or the frame, when the job is not sound, a
// file does not read or cannot be written, the filter stops, or the user cancelled; the frames
// written before stay. `written` gets the path of every frame written.
bool RunVideoPostJob(VideoPost& run, const VideoPostJob& job, ProgressDisplay* progress,
                     std::vector<std::string>& written, std::string& problem);

// The Video Post dialog, modal to `owner`.
void ShowVideoPostDialog(Host& host, HWND owner, VideoPostSettings& settings,
                         ProgressDisplay* progress);
