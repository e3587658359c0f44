#pragma once
#include <chrono>
#include <vector>

#include "platform/hooks/HookFile.h"
#include "platform/hooks/HookTransport.h"

namespace bh {

// Each hook's limit, counted from the alert.
inline constexpr std::chrono::milliseconds kHookTimeLimit{15000};

// Sends the alert through every hook at once, each on a thread of its own, and waits
// until all are done; one still running at the limit is cut and reported as timed out.
// One outcome per hook, in their order.
std::vector<HookOutcome> RunHooks(HookTransport& transport, const std::vector<Hook>& hooks,
                                  const AlertFacts& alert,
                                  std::chrono::milliseconds limit = kHookTimeLimit);

}  // namespace bh
