/*
 * Reads a tick period from the environment, giving none for unusable values.
 */
#include "platform/desktop/TestTimerPeriod.h"

#include <cstdlib>
#include <exception>
#include <string>

namespace bh {

std::optional<int> TestTimerPeriod() {
  const char* value = std::getenv("BROWNHORN_TEST_TIMER_MS");
  if (value == nullptr) return std::nullopt;
  try {
    // stoi reads leading digits, so "50ms" gives 50; no number or an overflow throws.
    const int ms = std::stoi(value);
    if (ms >= 10) return ms;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

}  // namespace bh
