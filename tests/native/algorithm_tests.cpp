// The Windows-free passes of the plug-ins, built natively under AddressSanitizer and
// UndefinedBehaviorSanitizer: corvane's border pass, quillan's frame colour and blend, and
// brisvel's tiles, fed the same tables as the tests that drive the real libraries.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "brisvel_tiles.h"
#include "corvane_border_pass.h"
#include "frame_color_cases.h"
#include "quillan_blend.h"
#include "quillan_frame_color.h"
#include "tile_cases.h"

namespace {
// A face as the tables write it: its three corners and its material ID.
struct PlainFace {
  uint32_t v[3];
  uint16_t id;
};

// The SDK's face records of the rows, as a mesh holds them.
std::vector<Face> Faces(const std::vector<PlainFace>& rows) {
  std::vector<Face> faces(rows.size());
  for (size_t f = 0; f < rows.size(); f++) {
    faces[f].setVerts(rows[f].v[0], rows[f].v[1], rows[f].v[2]);
    faces[f].setMatID(rows[f].id);
  }
  return faces;
}

// The order ForEachMarked reports is kept and the tests compare whole vectors, so marks must come
// in ascending order to match the rows.
std::vector<int> Marked(const CorvaneMarkBits& bits) {
  std::vector<int> marked;
  bits.ForEachMarked([&marked](int i) { marked.push_back(i); });
  return marked;
}
}  // namespace

TEST(BorderPass, MarksTheVerticesAndFacesWhereIdsMeet) {
  struct Row {
    const char* why;
    std::vector<PlainFace> faces;
    CorvaneIdRange range;
    std::vector<int> vertices;
    std::vector<int> marked;
  };
  const CorvaneIdRange all = {0, 99};
  // In the first row face 0 claims vertices 0, 1 and 2 for ID 0; face 1 then finds 1 and 2 held by
  // another ID, so those vertices and face 1 are marked. Reversed, ID 1 claims them first and the
  // face with ID 0 is marked, again index 1: the order of the faces decides, not the size of the
  // ID. In the last two rows one face lies outside the range and claims nothing, so the other
  // meets no second ID.
  const Row rows[] = {
      {"two triangles sharing the edge 1-2", {{{0, 1, 2}, 0}, {{2, 1, 3}, 1}}, all, {1, 2}, {1}},
      {"the same, reversed: the first face seen keeps its ID",
       {{{2, 1, 3}, 1}, {{0, 1, 2}, 0}},
       all,
       {1, 2},
       {1}},
      {"one ID", {{{0, 1, 2}, 4}, {{2, 1, 3}, 4}}, all, {}, {}},
      {"faces outside the range take no part", {{{0, 1, 2}, 0}, {{2, 1, 3}, 150}}, all, {}, {}},
      {"a range of IDs 1 to 4", {{{0, 1, 2}, 0}, {{2, 1, 3}, 1}}, {1, 4}, {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    CorvaneBorderMarks marks;
    CorvanePresentIds ids;
    const std::vector<Face> faces = Faces(row.faces);
    ASSERT_EQ(FindBorderVertices(faces.data(), (int)faces.size(), 4, row.range, marks, ids),
              CorvaneBorderResult::kOk);
    EXPECT_EQ(Marked(marks.vertices), row.vertices);
    EXPECT_EQ(Marked(marks.faces), row.marked);
  }
}

TEST(BorderPass, CountsIdsBeyondTheSetAsOneMoreId) {
  struct Row {
    std::vector<uint16_t> ids;
    int distinct;
  };
  // An ID outside the range passed below still counts as present: 5000 is beyond 4095, yet {0,
  // 5000} gives 2. IDs 5000 and 6000 share one entry and give 1, while 4095 and 4096 stay apart.
  const Row rows[] = {{{0, 5000}, 2}, {{5000, 6000}, 1}, {{4095, 4096}, 2}, {{7, 7, 7}, 1}};
  for (const Row& row : rows) {
    std::vector<PlainFace> plainFaces;
    for (uint16_t id : row.ids) plainFaces.push_back({{0, 1, 2}, id});
    const std::vector<Face> faces = Faces(plainFaces);
    CorvaneBorderMarks marks;
    CorvanePresentIds present;
    ASSERT_EQ(FindBorderVertices(faces.data(), (int)faces.size(), 3, CorvaneIdRange{0, 4095}, marks,
                                 present),
              CorvaneBorderResult::kOk);
    EXPECT_EQ(present.DistinctCount(), row.distinct);
  }
}

TEST(BorderPass, RefusesIndicesPastTheVerticesAndBadCounts) {
  // With three vertices the valid corners are 0 to 2, so corner 3 is the first bad one. Read as a
  // signed 32-bit number, 0xFFFFFFFF is -1 and would slip past a check against the upper limit
  // alone.
  const std::vector<Face> atCount = Faces({{{0, 1, 2}, 0}, {{1, 2, 3}, 1}});
  const std::vector<Face> farPast = Faces({{{0, 0xFFFFFFFFu, 2}, 5000}});
  CorvaneBorderMarks marks;
  CorvanePresentIds ids;
  const CorvaneIdRange range = {0, 99};
  EXPECT_EQ(FindBorderVertices(atCount.data(), 2, 3, range, marks, ids),
            CorvaneBorderResult::kBadVertexIndex);
  EXPECT_EQ(FindBorderVertices(farPast.data(), 1, 3, range, marks, ids),
            CorvaneBorderResult::kBadVertexIndex)
      << "a face beyond the range is checked too";
  EXPECT_EQ(FindBorderVertices(atCount.data(), -1, 3, range, marks, ids),
            CorvaneBorderResult::kBadVertexIndex);
  EXPECT_EQ(FindBorderVertices(nullptr, 2, 3, range, marks, ids),
            CorvaneBorderResult::kBadVertexIndex);
  // A null face pointer is refused with a count of 2 but accepted with a count of 0, since an
  // empty mesh is valid input.
  EXPECT_EQ(FindBorderVertices(nullptr, 0, 0, range, marks, ids), CorvaneBorderResult::kOk);
}

TEST(FrameColor, EveryCaseOfTheFill) {
  for (const FrameColorCase& row : kFrameColorCases) {
    // The value function takes the step and not the frame count, so the step has to be worked out
    // first and each row checks the two functions together.
    int step = QuillanFrameStep(row.start, row.end, row.count);
    EXPECT_EQ(QuillanFrameValue(row.start, row.end, step, row.current), row.expected)
        << row.start << " to " << row.end << ", frame " << row.current << " of " << row.count
        << ": " << row.why;
  }
}

// Each instruction set this processor runs, on a line whose width leaves the wider sets a few
// pixels for the narrower ones: every channel it blends is the integer Lerp, alpha and the
// pixels it leaves to the caller stay as they were.
TEST(QuillanBlend, EverySetBlendsExactlyAsTheIntegerLerp) {
  // This makes 519 pixels. A set taking 8 at a time stops at 512, a step of 4 brings it to 516,
  // and the last 3 stay with the caller, so every set must report 516.
  const int width = 8 * 64 + 4 + 3;
  const uint16_t edgeWeights[] = {0, 1, 2, 32767, 32768, 65528, 65529, 65530, 65535};
  const uint16_t edgeValues[] = {0, 1, 32767, 32768, 32769, 65534, 65535};
  const uint16_t color[3] = {0, 65535, 32768};  // blends up, down and both ways
  // The fixed seed gives the same pixels on every run, so a failure can be repeated.
  unsigned seed = 99;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (uint16_t)(seed >> 12);
  };
  std::vector<uint16_t> mask(width);
  std::vector<QuillanPixel> before(width);
  for (int x = 0; x < width; x++) {
    // The first 63 pixels pair each of the 9 weights with each of the 7 values once: pixel 20
    // takes weight index 20 % 9 = 2 and value index 20 / 9 = 2, so 2 and 32767. If either array
    // changes length, the 63 must change, and the 9s with the weights.
    const bool edge = x < 63;
    mask[x] = edge ? edgeWeights[x % 9] : next();
    const uint16_t v = edge ? edgeValues[x / 9] : next();
    before[x] = {v, edge ? v : next(), edge ? v : next(), next()};
  }
  // The product can reach 65535 * 65535, past a 32-bit int, hence long long. Division truncates
  // towards zero, so the result leans towards a when falling as well as rising: from 32768 to
  // 32767 at weight 32768 it stays 32768, where rounding down would give 32767.
  auto lerp = [](int a, int b, int l) { return (uint16_t)(a + (long long)(b - a) * l / 65535); };
  for (int set = (int)QuillanBlendSet::kSse2; set <= (int)QuillanWidestBlendSet(); set++) {
    // Blending works in place, so each set gets its own copy and `before` stays the reference.
    std::vector<QuillanPixel> line = before;
    const int blended = QuillanBlendPixelsWith((QuillanBlendSet)set, line.data(), mask.data(),
                                               width, color[0], color[1], color[2]);
    EXPECT_EQ(blended, width / 4 * 4) << "set " << set;
    int wrong = 0;
    for (int x = 0; x < width && wrong < 10; x++) {
      const QuillanPixel& in = before[x];
      const int m = mask[x];
      // The pixel is expected unchanged unless it was blended and its mask is below the keep
      // limit; this covers both the tail and the masked-out pixels.
      QuillanPixel expected = in;
      if (x < blended && m < kQuillanMaskKeepsImage)
        expected = {lerp(color[0], in.red, m), lerp(color[1], in.green, m),
                    lerp(color[2], in.blue, m), in.alpha};
      const QuillanPixel& out = line[x];
      if (out.red == expected.red && out.green == expected.green && out.blue == expected.blue &&
          out.alpha == expected.alpha)
        continue;
      wrong++;
      ADD_FAILURE() << "set " << set << ", pixel " << x << " mask " << m << ": " << out.red << " "
                    << out.green << " " << out.blue << " " << out.alpha << ", not " << expected.red
                    << " " << expected.green << " " << expected.blue << " " << expected.alpha;
    }
  }
}

TEST(Tiles, EveryButtonOnEveryPanel) {
  for (const TileRow& row : kTileRows) {
    for (int button : {row.listenerButton, row.editorButton}) {
      BrisvelScriptWindow window;
      const BrisvelTile* tile = BrisvelTileOfButton(button, window);
      ASSERT_NE(tile, nullptr) << button;
      EXPECT_EQ(window, button == row.listenerButton ? BrisvelScriptWindow::kListener
                                                     : BrisvelScriptWindow::kEditor);
      BrisvelRect reference = {(int)row.panel[0], (int)row.panel[1], (int)row.panel[2],
                               (int)row.panel[3]};
      BrisvelPlacement placement;
      ASSERT_EQ(BrisvelTilePlace(*tile, reference, placement), BrisvelTileResult::kOk);
      // A placement holds a corner and a size while the table holds edges, so the size is added
      // back before comparing.
      Box placed = {{placement.x, placement.y, placement.x + placement.width,
                     placement.y + placement.height}};
      EXPECT_EQ(placed, row.tile) << "button " << button;
    }
  }
  BrisvelScriptWindow window;
  EXPECT_EQ(BrisvelTileOfButton(IDC_LISTENER_TRIGHT + 1, window), nullptr) << "the gap's ids";
  // Both edges fit an int, but the width of 4000000000 does not, so the size must be checked
  // without overflowing. A refusal leaves the caller's placement as it was.
  const BrisvelRect huge = {-2000000000, 0, 2000000000, 10};
  BrisvelPlacement untouched = {1, 2, 3, 4};
  EXPECT_EQ(BrisvelTilePlace(*BrisvelTileOfButton(IDC_EDITOR_MAX, window), huge, untouched),
            BrisvelTileResult::kReferenceTooLarge);
  EXPECT_EQ(untouched.width, 3);
}
