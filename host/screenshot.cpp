/*
 * Repaints a window, copies its rectangle from the screen into a 32-bit bitmap, and writes that as
 * an RGB PNG. The pixels come from the screen, so whatever covers the window is in the picture
 * too.
 */
#include "screenshot.h"

#include <vector>

#include "host_windows.h"
#include "image_file.h"

bool SaveWindowScreenshot(HWND window, const std::string& pngPath) {
  RECT bounds;
  if (!window || !GetWindowRect(window, &bounds)) return false;
  int width = bounds.right - bounds.left;
  int height = bounds.bottom - bounds.top;
  if (width <= 0 || height <= 0) return false;
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
  // Gives painting that depends on queued messages about 50 ms to reach the screen before the
  // copy.
  for (int i = 0; i < 5; i++) {
    PumpMessages();
    Sleep(10);
  }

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
    // The bitmap must be deselected before DeleteObject can free it.
    SelectObject(memory, previous);
  }
  bool written = false;
  if (copied) {
    const unsigned char* bgra = static_cast<const unsigned char*>(bits);
    std::vector<unsigned char> rgb((size_t)width * height * 3);
    // Rows of 4-byte pixels need no padding, so one index runs through the whole image. Blue comes
    // first in the bitmap, hence the swap.
    for (size_t i = 0; i < (size_t)width * height; i++) {
      rgb[i * 3 + 0] = bgra[i * 4 + 2];
      rgb[i * 3 + 1] = bgra[i * 4 + 1];
      rgb[i * 3 + 2] = bgra[i * 4 + 0];
    }
    written = WritePng8(pngPath, width, height, 3, rgb.data());
  }
  if (section) DeleteObject(section);
  if (memory) DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return written;
}
