#pragma once
#include "platform/hooks/HookTransport.h"

namespace bh {

// The hooks on Windows: each web request on an asynchronous WinHTTP session of its own,
// which a cut can close at any moment; certificates are verified and the system's proxy
// is used, as the page engine does; redirects are not followed. Programs start with
// CreateProcessW, without a console window, and a cut ends them.
class Win32HookTransport final : public HookTransport {
 public:
  std::unique_ptr<HookJob> post(const HookPost& post, std::chrono::milliseconds limit) override;
  std::unique_ptr<HookJob> start(const HookProgram& program,
                                 std::chrono::milliseconds limit) override;
};

}  // namespace bh
