/*
 * Builds configuration blocks byte by byte and drives the filter for the tests: SetUp has to
 * create the filter before SetColors can restore a block into it, and RenderFrame passes the frame
 * count and the source before it renders.
 */
#include "quillan_fixture.h"

#include <ostream>

#include "quillan/quillan_block.h"

Block QuillanBlock(DWORD reserved, BMM_Color_64 start, BMM_Color_64 end) {
  Block block(kQuillanBlockSize);
  // The lowest byte goes first: 0xDEADBEEF is stored as EF BE AD DE.
  for (unsigned i = 0; i < kQuillanReservedSize; i++)
    block[kQuillanReservedOffset + i] = (unsigned char)(reserved >> (8 * i));
  auto put = [&block](unsigned offset, const BMM_Color_64& color) {
    // The order r, g, b, a is spelled out here, so the block does not depend on how BMM_Color_64
    // lays out its members.
    const WORD channels[4] = {color.r, color.g, color.b, color.a};
    for (unsigned i = 0; i < 4; i++) {
      block[offset + kQuillanChannelSize * i] = (unsigned char)(channels[i] & 0xFF);
      block[offset + kQuillanChannelSize * i + 1] = (unsigned char)(channels[i] >> 8);
    }
  };
  put(kQuillanStartColorOffset, start);
  put(kQuillanEndColorOffset, end);
  return block;
}

bool operator==(const BMM_Color_64& a, const BMM_Color_64& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

std::ostream& operator<<(std::ostream& out, const BMM_Color_64& color) {
  return out << "{" << color.r << ", " << color.g << ", " << color.b << ", " << color.a << "}";
}

void QuillanTest::SetUp() {
  LoadBuildPlugins();
  ASSERT_TRUE(run.CreateFilter("quillan"));
}

// A failed ASSERT leaves this helper only; the calling test is marked as failed but goes on.
void QuillanTest::SetColors(BMM_Color_64 start, BMM_Color_64 end) {
  ASSERT_TRUE(run.LoadConfigure(QuillanBlock(0, start, end)));
}

void QuillanTest::MakeSource(int width, int height, BMM_Color_64 color) {
  ASSERT_TRUE(source.Allocate(width, height));
  source.Fill(color);
}

BOOL QuillanTest::RenderFrame(int current, int count) {
  run.SetFrames(count);
  run.SetSource(&source);
  return run.RenderFrame(current);
}
