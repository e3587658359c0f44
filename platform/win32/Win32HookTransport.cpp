/*
 * Hands each hook to the job factory for its sort, web request or program, and keeps no state
 * between calls. MakeHookTransport is where this implementation gets chosen behind the general
 * interface.
 */
#include "platform/win32/Win32HookTransport.h"

#include "platform/hooks/PlatformHookTransport.h"
#include "platform/win32/Win32HookJobs.h"

namespace bh {

std::unique_ptr<HookJob> Win32HookTransport::post(const HookPost& post,
                                                  std::chrono::milliseconds limit) {
  return Win32HookPost(post, limit);
}

std::unique_ptr<HookJob> Win32HookTransport::start(const HookProgram& program,
                                                   std::chrono::milliseconds limit) {
  return Win32HookProgram(program, limit);
}

std::unique_ptr<HookTransport> MakeHookTransport() {
  return std::make_unique<Win32HookTransport>();
}

}  // namespace bh
