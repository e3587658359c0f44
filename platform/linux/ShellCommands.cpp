#include "platform/linux/ShellCommands.h"

#include "platform/OsCalls.h"
#include "platform/linux/ProcessLauncher.h"

namespace bh {

int32_t ShellCommands::openAddress(WindowHandle, const std::string& address, int32_t) {
  return ProcessLauncher::Start({"xdg-open", address}) ? kStarted : kFileNotFound;
}

bool ShellCommands::broadcast(const std::string& text) {
  // wall writes its input's line ends as they are; a CR would show as ^M.
  std::string lines;
  for (const char c : text)
    if (c != '\r') lines += c;
  return ProcessLauncher::Start({"wall"}, lines);
}

bool ShellCommands::canBroadcast() { return ProcessLauncher::FindOnPath("wall").has_value(); }

int32_t ShellCommands::Execute(const std::string& file,
                               const std::optional<std::string>& parameters) {
  ShellCommands shell;
  return ExecuteShellRequest(shell, 0, file, parameters, kSwShowNormal);
}

bool ShellCommands::BroadcastAvailable() { return ShellCommands().canBroadcast(); }

}  // namespace bh
