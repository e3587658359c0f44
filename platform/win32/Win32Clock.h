#pragma once
#include <string>

#include "platform/Clock.h"

namespace bh {

// Local time from the system clock.
class Win32Clock final : public Clock {
 public:
  LocalTime now() override;
};

// The user's short date and long time, as set in the regional settings. A locale name
// (such as L"de-DE") fixes the formats instead, for tests.
class Win32RegionalFormat final : public RegionalFormat {
 public:
  Win32RegionalFormat() = default;
  explicit Win32RegionalFormat(std::wstring localeName) : localeName_(std::move(localeName)) {}
  Text shortDate(const LocalTime& t) override;
  Text longTime(const LocalTime& t) override;

 private:
  std::wstring localeName_;
};

}  // namespace bh
