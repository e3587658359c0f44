#include "monitor/GeneralDate.h"

namespace bh {

Text GeneralDate(const LocalTime& t, RegionalFormat& regional) {
  Text out = regional.shortDate(t);
  if (t.hour != 0 || t.minute != 0 || t.second != 0) out += u' ' + regional.longTime(t);
  return out;
}

}  // namespace bh
