/*
 * Plays the host's side of a filter run. RenderFrame gives the filter its inputs and a window
 * handle; while Render runs, the filter sends its messages to that window, whose procedure finds
 * the owning object and passes them to OnProgress or OnCheckAbort. The two share the last reported
 * line, which decides whether an abort query is answered with yes. A filter must have been created
 * before configuration or rendering does anything.
 */
#include "videopost/video_post.h"

#include "hostsdk/standin.h"

namespace {
const char kVideoPostClass[] = "HostVideoPost";

void RegisterVideoPostClass(WNDPROC proc) {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  // A window class is registered once per module, so a second VideoPostWindow finds it here and
  // leaves it alone.
  if (GetClassInfoExA(GetModuleHandleA(nullptr), kVideoPostClass, &windowClass)) return;
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = proc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = kVideoPostClass;
  RegisterClassExA(&windowClass);
}
}  // namespace

VideoPostWindow::VideoPostWindow(HostCallRecorder& hostRecorder) : recorder(hostRecorder) {
  RegisterVideoPostClass(WindowProc);
  // A message-only window: it is never shown, but it is a real window of the host's thread.
  window = CreateWindowExA(0, kVideoPostClass, "Video Post", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           GetModuleHandleA(nullptr), this);
}

VideoPostWindow::~VideoPostWindow() {
  if (window) DestroyWindow(window);
}

LRESULT CALLBACK VideoPostWindow::WindowProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    // The constructor's `this` travels through the creation parameter and is kept with the window.
    // Until this has run, self is null, hence the checks below.
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  VideoPostWindow* self =
      reinterpret_cast<VideoPostWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  switch (message) {
    case FLT_PROGRESS:
      if (self) self->OnProgress(wParam, lParam);
      return 0;
    case FLT_CHECKABORT:
      if (self) self->OnCheckAbort(wParam, lParam);
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void VideoPostWindow::OnProgress(WPARAM wParam, LPARAM lParam) {
  progressCount++;
  lastLine = (long long)wParam;
  if (recording)
    recorder.Record("FLT_PROGRESS", "line=%u last=%ld", (unsigned)wParam, (long)lParam);
}

void VideoPostWindow::OnCheckAbort(WPARAM wParam, LPARAM lParam) {
  abortQueryCount++;
  BOOL* flag = reinterpret_cast<BOOL*>(lParam);
  // The abortLine >= 0 test matters before the first progress report: a disarmed -1 would
  // otherwise equal lastLine's initial -1.
  bool abort = flag && abortLine >= 0 && lastLine == abortLine;
  // The flag is recorded before it is set below, so the record shows the value the filter handed
  // in.
  if (recording) {
    char flagText[16] = "null";
    if (flag) wsprintfA(flagText, "%d", *flag);
    recorder.Record("FLT_CHECKABORT", "wParam=%u flag=%s%s", (unsigned)wParam, flagText,
                    abort ? " abort" : "");
  }
  if (abort) *flag = TRUE;
}

VideoPost::VideoPost(HostCallRecorder& recorder, Interface& hostInterface,
                     const PluginLoader& loadedPlugins)
    : window(recorder), ip(hostInterface), plugins(loadedPlugins) {
  SetImageFilterHost(&ip);
  SetFrames(1);
}

VideoPost::~VideoPost() {
  // The filter goes first, so that its destructor still runs with the host Interface set.
  delete filter;
  SetImageFilterHost(nullptr);
}

bool VideoPost::CreateFilter(const std::string& stem) {
  // The old filter is deleted before the lookup, so a failed call leaves no filter at all.
  delete filter;
  filter = nullptr;
  const LoadedPlugin* plugin = plugins.Find(stem);
  if (!plugin || plugin->kind != PluginKind::ImageFilter) return false;
  filter = static_cast<ImageFilter*>(plugin->classDesc->Create(FALSE));
  return filter != nullptr;
}

std::vector<unsigned char> VideoPost::SaveConfigure() {
  std::vector<unsigned char> block;
  if (!filter) return block;
  DWORD size = filter->EvaluateConfigure();
  if (size == 0) return block;
  block.assign(size, 0);
  if (!filter->SaveConfigure(block.data())) block.clear();
  return block;
}

bool VideoPost::LoadConfigure(const std::vector<unsigned char>& block) {
  if (!filter || block.empty() || block.size() != filter->EvaluateConfigure()) return false;
  // The filter may write into the block it is handed; it gets a copy.
  std::vector<unsigned char> stored = block;
  return filter->LoadConfigure(stored.data()) != FALSE;
}

void VideoPost::SetFrames(int count) {
  // Both ends are inclusive: a count of 1 gives the range 0..0.
  info.QueueRange = FrameRange(0, count - 1, 0);
  info.FilterRange = FrameRange(0, count - 1, 0);
}

BOOL VideoPost::RenderFrame(int frame) {
  if (!filter) return FALSE;
  info.QueueRange.SetCurrent(frame);
  info.FilterRange.SetCurrent(frame);
  filter->SetSource(source);
  filter->SetMask(mask);
  filter->SetFilterInfo(&info);
  return filter->Render(window.Handle());
}
