#pragma once
#include <optional>

namespace bh {

// BROWNHORN_TEST_TIMER_MS, for tests only, shortens the tick so a test need not wait 30 s;
// none when unset, unreadable or under 10 ms.
std::optional<int> TestTimerPeriod();

}  // namespace bh
