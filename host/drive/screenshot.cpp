#include "drive/screenshot.h"

#include <vector>

#include "formats/image_file.h"
#include "windows/host_windows.h"

namespace {
const UINT kRepaintFlags = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME;

// Gives the windows a moment to finish painting.
void LetWindowsPaint() {
  for (int i = 0; i < 5; i++) {
    PumpMessages();
    Sleep(10);
  }
}

BOOL CALLBACK CollectThreadWindow(HWND window, LPARAM lParam) {
  if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId() && IsWindowVisible(window))
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(window);
  return TRUE;
}

// Without a window manager, Wine's X windows need not be stacked as the system's z-order says:
// the main window rises above the windows it owns when it takes the focus. Raising this thread's
// windows again from the bottom up stacks them as the system has them.
void RestackThreadWindows() {
  std::vector<HWND> topFirst;
  EnumWindows(CollectThreadWindow, reinterpret_cast<LPARAM>(&topFirst));
  for (auto it = topFirst.rbegin(); it != topFirst.rend(); ++it)
    SetWindowPos(*it, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  for (HWND window : topFirst) RedrawWindow(window, nullptr, nullptr, kRepaintFlags);
}

// Writes what the screen shows in `bounds` (screen coordinates) to a PNG file.
bool SaveScreenArea(const RECT& bounds, const std::string& pngPath, std::string& problem) {
  int width = bounds.right - bounds.left;
  int height = bounds.bottom - bounds.top;
  problem = "cannot write " + pngPath + ": the screen cannot be read";
  if (width <= 0 || height <= 0) return false;

  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP section = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool copied = false;
  if (memory && section && bits) {
    HGDIOBJ previous = SelectObject(memory, section);
    copied = BitBlt(memory, 0, 0, width, height, screen, bounds.left, bounds.top, SRCCOPY) != 0;
    SelectObject(memory, previous);
  }
  bool written = false;
  if (copied) {
    const unsigned char* bgra = static_cast<const unsigned char*>(bits);
    std::vector<unsigned char> rgb((size_t)width * height * 3);
    for (size_t i = 0; i < (size_t)width * height; i++) {
      rgb[i * 3 + 0] = bgra[i * 4 + 2];
      rgb[i * 3 + 1] = bgra[i * 4 + 1];
      rgb[i * 3 + 2] = bgra[i * 4 + 0];
    }
    written = WritePng8(pngPath, width, height, 3, rgb.data(), problem);
  }
  if (section) DeleteObject(section);
  if (memory) DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return written;
}
}  // namespace

bool SaveWindowScreenshot(HWND window, const std::string& pngPath) {
  RECT bounds;
  if (!window || !GetWindowRect(window, &bounds)) return false;
  RestackThreadWindows();  // what lies over the window shows over it, as the system has them
  RedrawWindow(window, nullptr, nullptr, kRepaintFlags);
  LetWindowsPaint();
  std::string problem;
  return SaveScreenArea(bounds, pngPath, problem);
}

bool SaveScreenScreenshot(const std::string& pngPath, std::string& problem) {
  RestackThreadWindows();
  LetWindowsPaint();
  RECT screen;
  screen.left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  screen.top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  screen.right = screen.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
  screen.bottom = screen.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
  return SaveScreenArea(screen, pngPath, problem);
}
