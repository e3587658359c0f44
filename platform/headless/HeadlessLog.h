#pragma once
// The log of a watch without a window: one line per status line or box, on standard
// output, after the local time in ISO 8601 unless the journal adds its own.
#include <functional>
#include <ostream>
#include <string>

#include "platform/Clock.h"
#include "platform/Text.h"

namespace bh {

// 2027-01-04T09:05:00+01:00; offsetMinutes is the local time's offset from UTC.
std::string Iso8601(const LocalTime& t, int offsetMinutes);

class HeadlessLog final {
 public:
  // stamp: the prefix of each line, or nullptr for none.
  HeadlessLog(std::ostream& out, std::function<std::string()> stamp)
      : out_(out), stamp_(std::move(stamp)) {}
  void line(const Text& message);

 private:
  std::ostream& out_;
  std::function<std::string()> stamp_;
};

}  // namespace bh
