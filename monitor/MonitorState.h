#pragma once
#include <cstdint>

#include "monitor/WatchOptions.h"
#include "platform/Text.h"

namespace bh {

// The state of the outage monitor, owned by the main window for its whole life.
struct MonitorState {
  int16_t intStatusCount = 0;
  bool blnChecking = false;
  Text strSettingsFile;
  Text strNetSendFile;
  bool blnExiting = false;
  Text strInterval;
  Text strNetSend;
  Text strLastNoAlert;
  int16_t intTicks = 0;
  bool blnAutoStart = false;
  WatchOptions options;
};

// Counts are 16-bit: one at the top stays there.
inline int16_t Increment16(int16_t value) {
  return value == INT16_MAX ? value : static_cast<int16_t>(value + 1);
}

}  // namespace bh
