#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/AlertHooks.h"

namespace bh::sim {

// Records each alert sent through the hooks, off the event stream: the scenario driver's
// output stays what it always was.
class SimAlertHooks final : public AlertHooks {
 public:
  void fire(const Text& code, const Text& address) override {
    calls.push_back("hooks " + ToUtf8(code) + " | " + ToUtf8(address));
    if (onFire) onFire();
  }

  std::vector<std::string> calls;
  // Runs inside fire, to see what the alert has done so far.
  std::function<void()> onFire;
};

}  // namespace bh::sim
