/*
 * Declares the factories behind the Windows hook transport; each returns a new job that has not
 * yet run.
 */
#pragma once
#include <chrono>
#include <memory>

#include "platform/hooks/HookTransport.h"

namespace bh {

std::unique_ptr<HookJob> Win32HookPost(const HookPost& post, std::chrono::milliseconds limit);
std::unique_ptr<HookJob> Win32HookProgram(const HookProgram& program,
                                          std::chrono::milliseconds limit);

}  // namespace bh
