// The blend of a line of pixels with the frame colour through the mask, and the fill without a
// mask, sixteen channels at a time where the processor has AVX2, eight where it has SSE2. Plain
// integers, no Windows types.
//
// Each blended channel gets exactly what the host's integer Lerp(colour, channel, m) gives for
// channel values and weights from 0 to 65535:
//   q = d * m / 65535 with d = |channel - colour|, truncated, taken as
//       (p + (p >> 16) + 1) >> 16 for p = d * m, which is the same for every such p;
//   colour + q where channel >= colour, colour - q where it is below.
// Alpha is Lerp(alpha, alpha, m), which is alpha for every m, and stays as read. A mask value
// from 65530 up keeps the pixel as read; 0 gives the pure colour (q is 0).
#pragma once

#include <cstdint>

// Mask values from here up keep the pixel as read; 65529 still blends.
const uint16_t kQuillanMaskKeepsImage = 65530;

// Pixels as the host lays them out: red, green, blue, alpha, 16 bits each.
struct QuillanPixel {
  uint16_t red, green, blue, alpha;
};

// The instruction sets the blend has a form for, narrowest first.
enum class QuillanBlendSet { kNone, kSse2, kAvx2 };

// The widest set this processor runs, asked once as the library loads.
QuillanBlendSet QuillanWidestBlendSet();

// Blends the first pixels of the line through mask[0 ..] with `set`, which must be no wider than
// QuillanWidestBlendSet(), and returns how many it blended: a multiple of four no larger than
// width (0 for kNone). The caller blends the rest through its Lerp.
int QuillanBlendPixelsWith(QuillanBlendSet set, QuillanPixel* line, const uint16_t* mask, int width,
                           uint16_t red, uint16_t green, uint16_t blue);

// The same with the widest set.
inline int QuillanBlendPixelsWide(QuillanPixel* line, const uint16_t* mask, int width, uint16_t red,
                                  uint16_t green, uint16_t blue) {
  return QuillanBlendPixelsWith(QuillanWidestBlendSet(), line, mask, width, red, green, blue);
}

// Gives the first pixels of the line the frame colour in red, green and blue, alpha kept, with
// `set` as above, and returns how many: a multiple of four no larger than width (0 for kNone).
// The caller fills the rest.
int QuillanFillPixelsWith(QuillanBlendSet set, QuillanPixel* line, int width, uint16_t red,
                          uint16_t green, uint16_t blue);

inline int QuillanFillPixelsWide(QuillanPixel* line, int width, uint16_t red, uint16_t green,
                                 uint16_t blue) {
  return QuillanFillPixelsWith(QuillanWidestBlendSet(), line, width, red, green, blue);
}
