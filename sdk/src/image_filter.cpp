/*
 * Gives image filters their default answers: a filter that overrides nothing asks for no channels
 * and has no dialog and no configuration. The host pointer is shared by all filters, is null until
 * SetImageFilterHost sets it, and is not owned here.
 */
#include "hostsdk/image_filter.h"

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

// l runs from 0 (gives a) to 65535 (gives b). The product is formed in 64 bits, since a 16-bit
// difference times 65535 would already overflow an int.
int ImageFilter::LerpWide(int a, int b, int l) {
  // C++ division truncates toward zero.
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
