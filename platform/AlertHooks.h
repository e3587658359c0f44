#pragma once
// What carries an alert past this machine, to a phone or a team chat: the user's own
// hooks, web requests and programs, sent the moment a code is found.
#include "platform/Text.h"

namespace bh {

class AlertHooks {
 public:
  virtual ~AlertHooks() = default;
  // Sends the alert for code, found on the page at address, through every hook, all at
  // once and each for a bounded time. Returns at once, never fails and never waits for a
  // hook: the box and the broadcast go on while the hooks run, and no hook's outcome
  // comes back to the caller.
  virtual void fire(const Text& code, const Text& address) = 0;
};

}  // namespace bh
