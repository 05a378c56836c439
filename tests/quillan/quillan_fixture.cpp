#include "quillan_fixture.h"

#include <ostream>

Block QuillanBlock(DWORD reserved, BMM_Color_64 start, BMM_Color_64 end) {
  Block block;
  for (int i = 0; i < 4; i++) block.push_back((unsigned char)(reserved >> (8 * i)));
  for (const BMM_Color_64& color : {start, end})
    for (WORD channel : {color.r, color.g, color.b, color.a}) {
      block.push_back((unsigned char)(channel & 0xFF));
      block.push_back((unsigned char)(channel >> 8));
    }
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
