#include "hostsdk/image_filter.h"

#include <cstdint>

#include "hostsdk/standin.h"

namespace {
Interface* filterHost = nullptr;
}

void SetImageFilterHost(Interface* host) { filterHost = host; }

ImageFilter::ImageFilter()
    : sourceBitmap(nullptr), foregroundBitmap(nullptr), maskBitmap(nullptr), filterInfo(nullptr) {}
ImageFilter::~ImageFilter() {}
BOOL ImageFilter::ShowControl(HWND) { return FALSE; }
Interface* ImageFilter::Max() { return filterHost; }

int ImageFilter::Lerp(int a, int b, float l) { return (int)(a + (b - a) * l); }

int ImageFilter::Lerp(int a, int b, int l) {
  // Channel values and weights from 0 to 65535 take 32 bits: |b - a| * l stays below 2^32, and
  // (p + (p >> 16) + 1) >> 16 equals p / 65535 for every such p (checked for all of them).
  // Filters call this for every blended channel of a frame.
  if ((unsigned)a <= 65535u && (unsigned)b <= 65535u && (unsigned)l <= 65535u) {
    uint32_t product = (uint32_t)(b >= a ? b - a : a - b) * (uint32_t)l;
    int quotient = (int)((product + (product >> 16) + 1) >> 16);
    return b >= a ? a + quotient : a - quotient;
  }
  // Anything else needs the 64-bit product; C++ division truncates toward zero.
  long long difference = (long long)b - a;
  return (int)(a + difference * l / 65535);
}

DWORD ImageFilter::EvaluateConfigure() { return 0; }
BOOL ImageFilter::LoadConfigure(void*) { return FALSE; }
BOOL ImageFilter::SaveConfigure(void*) { return FALSE; }
BOOL ImageFilter::CreatePreview(HWND, Bitmap**, int) { return FALSE; }
DWORD ImageFilter::ChannelsRequired() { return 0; }
HWND ImageFilter::DlgHandle() { return nullptr; }
void ImageFilter::MakeDlgInteractive(HWND) {}
BOOL ImageFilter::IsInteractive() { return FALSE; }
void* ImageFilter::CreateNode() { return nullptr; }
void* ImageFilter::Node() { return nullptr; }
void ImageFilter::FilterUpdate() {}
