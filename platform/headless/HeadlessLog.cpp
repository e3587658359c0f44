#include "platform/headless/HeadlessLog.h"

#include <cstdio>
#include <cstdlib>

namespace bh {

std::string Iso8601(const LocalTime& t, int offsetMinutes) {
  const int offset = std::abs(offsetMinutes);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", t.year, t.month,
                t.day, t.hour, t.minute, t.second, offsetMinutes < 0 ? '-' : '+', offset / 60,
                offset % 60);
  return text;
}

void HeadlessLog::line(const Text& message) {
  if (stamp_) out_ << stamp_() << ' ';
  // A journal or a pipe reads the line the moment it is written.
  out_ << ToUtf8(message) << '\n' << std::flush;
}

}  // namespace bh
