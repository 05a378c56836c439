// The Quillan filter: fills each frame with a colour running from a start colour towards an end
// colour over the frames, through the Video Post mask where one is given.
#pragma once

#include "hostsdk/image_filter.h"
#include "quillan_block.h"

// The three fields below are the configuration block, in their order (quillan_block.h).
class QuillanFilter final : public ImageFilter {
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
  BOOL Render(HWND hWnd) override;  // quillan_render.cpp
  DWORD EvaluateConfigure() override { return kQuillanBlockSize; }
  BOOL LoadConfigure(void* block) override;
  BOOL SaveConfigure(void* block) override;

  // Never set or read by the filter: it travels in the block and comes back unchanged.
  DWORD reserved;
  // Only red, green and blue take part in the fill; the alphas are carried, never used.
  BMM_Color_64 startColor;
  BMM_Color_64 endColor;

  // The colour of the frame being filled.
  struct FrameColor {
    WORD red, green, blue;
  };

 private:
  // Blends a line with the frame colour through its mask values.
  void BlendLine(BMM_Color_64* line, const WORD* mask, int width, const FrameColor& color);
};
