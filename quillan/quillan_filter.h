// The Quillan filter: fills each frame with a colour running from a start colour towards an end
// colour over the frames, through the Video Post mask where one is given.
#pragma once

#include "hostsdk/image_filter.h"

class QuillanFilter : public ImageFilter {
 public:
  QuillanFilter();
  ~QuillanFilter() override;

  const char* Description() override;
  const char* AuthorName() override;
  const char* CopyrightMessage() override;
  UINT Version() override { return 100; }
  DWORD Capability() override { return IMGFLT_MASK | IMGFLT_CONTROL | IMGFLT_FILTER; }
  void ShowAbout(HWND hWnd) override;
  BOOL ShowControl(HWND hWnd) override;
  BOOL Render(HWND hWnd) override;
  DWORD EvaluateConfigure() override;
  BOOL LoadConfigure(void* block) override;
  BOOL SaveConfigure(void* block) override;

  // The configuration block is these three fields as they stand, 20 bytes.
  DWORD reserved;
  BMM_Color_64 startColor;
  BMM_Color_64 endColor;
};
