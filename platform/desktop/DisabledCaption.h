#pragma once
#include <cstdint>

namespace bh {

// The caption colour of a disabled button drawn on a face of its own colour (0x00BBGGRR):
// the enabled text's colour taken part way towards the face, so that it looks disabled
// and still reads on a bright face, where the system's grey nearly vanishes.
uint32_t DisabledCaptionColor(uint32_t face, uint32_t text);

}  // namespace bh
