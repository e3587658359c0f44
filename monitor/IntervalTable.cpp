#include "monitor/IntervalTable.h"

namespace bh {

std::optional<int16_t> IntervalIndex(const Text& caption) {
  for (int16_t i = 0; i < static_cast<int16_t>(std::size(kIntervals)); ++i)
    if (caption == kIntervals[i].caption) return i;
  return std::nullopt;
}

}  // namespace bh
