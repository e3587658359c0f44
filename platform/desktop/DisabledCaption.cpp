#include "platform/desktop/DisabledCaption.h"

namespace bh {

uint32_t DisabledCaptionColor(uint32_t face, uint32_t text) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t f = (face >> shift) & 0xFF, t = (text >> shift) & 0xFF;
    // Three fifths of the text: enough contrast on the design's green.
    out |= ((t * 3 + f * 2) / 5) << shift;
  }
  return out;
}

}  // namespace bh
