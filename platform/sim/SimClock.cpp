#include "platform/sim/SimClock.h"

#include <cstdio>

namespace bh::sim {

Text UsRegionalFormat::shortDate(const LocalTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d/%d/%04d", t.month, t.day, t.year);
  return FromUtf8(buf);
}

Text UsRegionalFormat::longTime(const LocalTime& t) {
  const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d:%02d:%02d %s", hour12, t.minute, t.second,
                t.hour < 12 ? "AM" : "PM");
  return FromUtf8(buf);
}

}  // namespace bh::sim
