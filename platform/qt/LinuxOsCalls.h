#pragma once
#include "platform/OsCalls.h"

namespace bh {

// The operating-system calls on a Linux desktop: the shell calls go to wall and
// xdg-open (see ShellCommands), the window calls to the toolkit.
class LinuxOsCalls final : public OsCalls {
 public:
  int32_t ShellExecuteA(WindowHandle owner, const std::optional<std::string>& operation,
                        const std::string& file, const std::optional<std::string>& parameters,
                        const std::optional<std::string>& directory, int32_t showCommand) override;
  int32_t SetForegroundWindow(WindowHandle window) override;
  int32_t PostMessageA(WindowHandle window, uint32_t message, uintptr_t wParam,
                       intptr_t lParam) override;
  // The NT family where the broadcast command exists, and no version number.
  int32_t GetVersionExA(OsVersionInfo& info) override;
};

}  // namespace bh
