#pragma once
#include "platform/hooks/HookTransport.h"

namespace bh {

// The hooks on Linux: each web request on a network manager and event loop of its own
// thread, so that no modal box on the user-interface thread holds it up; certificates
// are verified and the system's proxy is used, as the page engine does; redirects are
// not followed, so the alert is never sent on to where the hook's address does not say.
// Needs a QCoreApplication.
class QtHookTransport final : public HookTransport {
 public:
  QtHookTransport();
  std::unique_ptr<HookJob> post(const HookPost& post, std::chrono::milliseconds limit) override;
  std::unique_ptr<HookJob> start(const HookProgram& program,
                                 std::chrono::milliseconds limit) override;
};

}  // namespace bh
