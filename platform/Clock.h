#pragma once
#include "platform/Text.h"

namespace bh {

struct LocalTime {
  int year = 2001, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime now() = 0;
};

// The user's regional formats.
class RegionalFormat {
 public:
  virtual ~RegionalFormat() = default;
  virtual Text shortDate(const LocalTime& t) = 0;
  // The long time format, with seconds.
  virtual Text longTime(const LocalTime& t) = 0;
};

}  // namespace bh
