#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/desktop/ShellRequest.h"

namespace bh {

// The shell's intents on Linux. The broadcast becomes wall, which writes the text to
// every user logged in to this machine; an address goes to xdg-open, the desktop's
// opener for the user's default program.
class ShellCommands final : public DesktopShell {
 public:
  int32_t openAddress(WindowHandle owner, const std::string& address, int32_t showCommand) override;
  bool broadcast(const std::string& text) override;
  bool canBroadcast() override;

  // ShellExecuteA's file and parameters; above 32 when the command started.
  static int32_t Execute(const std::string& file, const std::optional<std::string>& parameters);
  static bool BroadcastAvailable();
};

}  // namespace bh
