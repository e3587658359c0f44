#pragma once
#include "platform/Clock.h"

namespace bh {

// Local time from the system clock.
class SystemClock final : public Clock {
 public:
  LocalTime now() override;
};

// The user's regional formats from the LC_TIME locale (the short date and the time
// with seconds, as the locale writes them).
class SystemRegionalFormat final : public RegionalFormat {
 public:
  SystemRegionalFormat();
  Text shortDate(const LocalTime& t) override;
  Text longTime(const LocalTime& t) override;
};

}  // namespace bh
