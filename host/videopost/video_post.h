// The Video Post run of an image filter: the queue's window, which receives the filter's
// progress reports and abort queries, and one queue entry that creates the filter through its
// class descriptor, restores its configuration block and renders frame after frame.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "hostsdk/image_filter.h"
#include "hostsdk/interface.h"
#include "loader/plugin_loader.h"
#include "record/recorder.h"

// A real window of the host that answers FLT_PROGRESS and FLT_CHECKABORT. Each message is
// counted and, while recording is on, recorded as
//   FLT_PROGRESS(line=Y last=L)            wParam, lParam
//   FLT_CHECKABORT(wParam=W flag=F)        F: the abort flag as the filter handed it in, or
//                                          "null" when lParam is null
//   FLT_CHECKABORT(wParam=W flag=F abort)  when the host sets the flag
class VideoPostWindow {
 public:
  explicit VideoPostWindow(HostCallRecorder& recorder);
  ~VideoPostWindow();
  VideoPostWindow(const VideoPostWindow&) = delete;
  VideoPostWindow& operator=(const VideoPostWindow&) = delete;

  HWND Handle() const { return window; }
  // Sets the abort flag at the FLT_CHECKABORT that follows FLT_PROGRESS of line `y` (0 first),
  // in every frame until disarmed with -1.
  void AbortAtLine(int y) { abortLine = y; }
  // Recording costs time per line; the benchmark only counts.
  void SetRecording(bool on) { recording = on; }

  int ProgressCount() const { return progressCount; }
  int AbortQueryCount() const { return abortQueryCount; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void OnProgress(WPARAM wParam, LPARAM lParam);
  void OnCheckAbort(WPARAM wParam, LPARAM lParam);

  HostCallRecorder& recorder;
  HWND window = nullptr;
  bool recording = true;
  int abortLine = -1;
  long long lastLine = -1;  // wParam of the last FLT_PROGRESS
  int progressCount = 0;
  int abortQueryCount = 0;
};

// One filter entry of the queue. The queue runs over frames 0..count-1: SetFrames sets both
// ranges of the filter information to that (a test may change either afterwards).
class VideoPost {
 public:
  // The filters come from `plugins`; `ip` is the Interface they are handed while the queue lives.
  VideoPost(HostCallRecorder& recorder, Interface& ip, const PluginLoader& plugins);
  ~VideoPost();  // deletes the filter
  VideoPost(const VideoPost&) = delete;
  VideoPost& operator=(const VideoPost&) = delete;

  // Creates the filter of the loaded image-filter library `stem` through its class descriptor,
  // replacing (deleting) one made before. False when there is no such library or Create gives
  // null.
  bool CreateFilter(const std::string& stem);
  ImageFilter* Filter() const { return filter; }

  // The filter's configuration block as the host stores it: EvaluateConfigure() bytes filled by
  // SaveConfigure. Empty when there is no filter, it has no block, or it refuses.
  std::vector<unsigned char> SaveConfigure();
  // Hands a stored block back. False when there is no filter, the block's size is not
  // EvaluateConfigure(), or LoadConfigure refuses.
  bool LoadConfigure(const std::vector<unsigned char>& block);

  void SetFrames(int count);
  void SetSource(Bitmap* map) { source = map; }
  void SetMask(Bitmap* map) { mask = map; }  // null: no mask

  // Renders frame `frame`: sets it as the current frame of both ranges, hands the filter the
  // source, the mask and the information, and calls Render with the queue's window once.
  // FALSE when there is no filter.
  BOOL RenderFrame(int frame);

  ImageFilterInfo info;
  VideoPostWindow window;

 private:
  Interface& ip;
  const PluginLoader& plugins;
  ImageFilter* filter = nullptr;
  Bitmap* source = nullptr;
  Bitmap* mask = nullptr;
};
