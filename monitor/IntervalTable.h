#pragma once
#include <cstdint>
#include <optional>

#include "platform/Text.h"

namespace bh {

// The Interval menu's captions, compared exactly, and the 30-second ticks between checks.
struct IntervalChoice {
  const char16_t* caption;
  int16_t ticks;
};

inline constexpr IntervalChoice kIntervals[] = {
    {u"30 seconds", 1},  {u"1 minute", 2},    {u"5 minutes", 10},
    {u"10 minutes", 20}, {u"30 minutes", 60},
};

// The menu index of caption; none for any other text.
std::optional<int16_t> IntervalIndex(const Text& caption);

}  // namespace bh
