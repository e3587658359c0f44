#include "platform/posix/SystemClock.h"

#include <clocale>
#include <ctime>

namespace bh {

namespace {

std::tm ToTm(const LocalTime& t) {
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  tm.tm_isdst = -1;
  std::mktime(&tm);  // fills in the weekday for formats that name it
  return tm;
}

Text Format(const char* format, const LocalTime& t) {
  const std::tm tm = ToTm(t);
  char buf[128];
  const size_t n = std::strftime(buf, sizeof buf, format, &tm);
  return FromUtf8(std::string_view(buf, n));
}

}  // namespace

LocalTime SystemClock::now() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

SystemRegionalFormat::SystemRegionalFormat() { std::setlocale(LC_TIME, ""); }

Text SystemRegionalFormat::shortDate(const LocalTime& t) { return Format("%x", t); }

Text SystemRegionalFormat::longTime(const LocalTime& t) { return Format("%X", t); }

}  // namespace bh
