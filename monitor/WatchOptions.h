#pragma once
// The named settings: what the user may change beyond the window's boxes.
#include "platform/Text.h"

namespace bh {

inline const Text& DefaultHeading() {
  static const Text heading = u"Rotating Outages Information";
  return heading;
}

struct WatchOptions {
  // Its presence marks the outage page; codes are looked for from it on.
  Text heading = DefaultHeading();
  // A code counts only where no letter or digit stands right before or after it.
  bool wholeCodes = false;
  // The alarm sounds again while the alert box waits for an answer.
  bool repeatAlarm = false;
};

}  // namespace bh
