#pragma once
#include <cstdint>
#include <functional>

#include "platform/controls/Control.h"

namespace bh {

// Raises Tick every intervalMs while enabled. The backend owns the real clock and
// calls deliverTick; nothing in the logic waits on it.
class Timer final : public Control {
 public:
  Timer(std::string name, int32_t intervalMs) : Control(std::move(name)), intervalMs_(intervalMs) {
    setEnabled(false);
  }
  int32_t intervalMs() const { return intervalMs_; }
  // A disabled timer raises no tick.
  void deliverTick() {
    if (enabled() && Tick) Tick();
  }

  std::function<void()> Tick;

 private:
  int32_t intervalMs_;
};

}  // namespace bh
