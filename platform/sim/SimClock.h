#pragma once
#include "platform/Clock.h"

namespace bh::sim {

// A clock that moves only when told.
class SimClock final : public Clock {
 public:
  LocalTime now() override { return now_; }
  void set(const LocalTime& t) { now_ = t; }

 private:
  LocalTime now_{2001, 6, 14, 15, 45, 12};
};

// United States settings: M/d/yyyy and h:mm:ss AM/PM.
class UsRegionalFormat final : public RegionalFormat {
 public:
  Text shortDate(const LocalTime& t) override;
  Text longTime(const LocalTime& t) override;
};

}  // namespace bh::sim
