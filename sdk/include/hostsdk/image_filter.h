// Video Post image filters.
#pragma once

#include "bitmap.h"
#include "export.h"
#include "interface.h"
#include "types.h"

// Messages a filter sends to the Video Post window before each line it fills.
// FLT_PROGRESS: wParam the line about to be filled, lParam the last line's index.
// FLT_CHECKABORT: wParam 0, lParam a BOOL* that the host sets non-zero to stop the filter.
const UINT FLT_PROGRESS = WM_USER + 0x20;    // 0x420
const UINT FLT_CHECKABORT = WM_USER + 0x21;  // 0x421

// Capability bits.
const DWORD IMGFLT_MASK = 0x1;     // supports a mask
const DWORD IMGFLT_CONTROL = 0x2;  // has a set-up dialog
const DWORD IMGFLT_FILTER = 0x4;   // is a filter

// A range of frames and the frame being rendered. Count() is last - first + 1, which is 0 or
// less for an empty range; Current() is a frame number and may lie outside the range.
class FrameRange {
 public:
  FrameRange() : first(0), last(0), current(0) {}
  FrameRange(int firstFrame, int lastFrame, int currentFrame)
      : first(firstFrame), last(lastFrame), current(currentFrame) {}
  int First() const { return first; }
  int Last() const { return last; }
  int Count() const { return last - first + 1; }
  int Current() const { return current; }
  int Elapsed() const { return current - first; }
  void SetCurrent(int frame) { current = frame; }

 private:
  int first;
  int last;
  int current;
};

// What Video Post tells a filter about the run.
class ImageFilterInfo {
 public:
  FrameRange QueueRange;   // the whole Video Post queue
  FrameRange FilterRange;  // the frames of the queue entry that runs the filter
};

class HOSTSDK_API ImageFilter {
 public:
  ImageFilter();
  virtual ~ImageFilter();
  virtual const char* Description() = 0;
  virtual const char* AuthorName() = 0;
  virtual const char* CopyrightMessage() = 0;
  virtual UINT Version() = 0;
  virtual DWORD Capability() = 0;
  virtual void ShowAbout(HWND hWnd) = 0;
  virtual BOOL ShowControl(HWND hWnd);  // FALSE: no set-up dialog
  virtual void SetSource(Bitmap* map) { sourceBitmap = map; }
  virtual void SetForeground(Bitmap* map) { foregroundBitmap = map; }
  virtual void SetMask(Bitmap* map) { maskBitmap = map; }
  virtual void SetFilterInfo(ImageFilterInfo* info) { filterInfo = info; }
  virtual BOOL Render(HWND hWnd) = 0;
  virtual Interface* Max();  // the host interface of the run
  // a + (b - a) * l, l from 0 to 1.
  virtual int Lerp(int a, int b, float l);
  // a + (b - a) * l / 65535 in exact integer arithmetic, truncated toward zero; l from 0 to 65535.
  // Inline, so that a final filter class that keeps it blends without an indirect call.
  virtual int Lerp(int a, int b, int l) {
    // Channel values and weights from 0 to 65535 take 32 bits: |b - a| * l stays below 2^32, and
    // (p + (p >> 16) + 1) >> 16 equals p / 65535 for every such p (checked for all of them).
    if ((unsigned)a <= 65535u && (unsigned)b <= 65535u && (unsigned)l <= 65535u) {
      unsigned product = (unsigned)(b >= a ? b - a : a - b) * (unsigned)l;
      int quotient = (int)((product + (product >> 16) + 1) >> 16);
      return b >= a ? a + quotient : a - quotient;
    }
    return LerpWide(a, b, l);
  }
  virtual DWORD EvaluateConfigure();                                 // 0: no configuration block
  virtual BOOL LoadConfigure(void* block);                           // FALSE
  virtual BOOL SaveConfigure(void* block);                           // FALSE
  virtual BOOL CreatePreview(HWND hParent, Bitmap** map, int type);  // FALSE
  virtual DWORD ChannelsRequired();                                  // 0: colour and alpha only
  virtual HWND DlgHandle();                                          // null
  virtual void MakeDlgInteractive(HWND hWnd);                        // nothing
  virtual BOOL IsInteractive();                                      // FALSE
  virtual void* CreateNode();                                        // null
  virtual void* Node();                                              // null
  virtual void FilterUpdate();                                       // nothing

 protected:
  // Lerp for values outside the channel range: the 64-bit product.
  static int LerpWide(int a, int b, int l);

  Bitmap* sourceBitmap;
  Bitmap* foregroundBitmap;
  Bitmap* maskBitmap;
  ImageFilterInfo* filterInfo;
};
