#pragma once
#include <chrono>
#include <memory>

#include "platform/hooks/HookTransport.h"

namespace bh {

// A run hook on Linux: posix_spawn, in a session of its own so that a cut ends the
// programs it started too, with standard input empty and the alert in its environment.
std::unique_ptr<HookJob> PosixHookProgram(const HookProgram& program,
                                          std::chrono::milliseconds limit);

}  // namespace bh
