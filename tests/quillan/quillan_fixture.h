// The quillan filter in a Video Post run of the stand-in host, through the real quillan.flt.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/memory_bitmap.h"
#include "host_test.h"
#include "videopost/video_post.h"

typedef std::vector<unsigned char> Block;

// The 20-byte configuration block, little-endian: reserved, start r g b a, end r g b a.
Block QuillanBlock(DWORD reserved, BMM_Color_64 start, BMM_Color_64 end);

bool operator==(const BMM_Color_64& a, const BMM_Color_64& b);
inline bool operator!=(const BMM_Color_64& a, const BMM_Color_64& b) { return !(a == b); }
std::ostream& operator<<(std::ostream& out, const BMM_Color_64& color);

class QuillanTest : public HostTest {
 protected:
  void SetUp() override;

  // Restores a block with these colours (reserved 0).
  void SetColors(BMM_Color_64 start, BMM_Color_64 end);
  // A source of width x height pixels, every one `colour`.
  void MakeSource(int width, int height, BMM_Color_64 color);
  // Renders frame `current` of a queue of `count` frames over the source (and the mask, if
  // one is set with run.SetMask).
  BOOL RenderFrame(int current, int count);

  ImageFilter* Filter() { return run.Filter(); }
  std::vector<std::string> FilterMessages() const {
    return Calls({"FLT_PROGRESS", "FLT_CHECKABORT"});
  }

  VideoPost run{host.recorder, host.ip, host.plugins};
  MemoryBitmap source;
};
