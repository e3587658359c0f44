#pragma once
#include <optional>
#include <string>

#include "platform/OsCalls.h"
#include "platform/desktop/ShellRequest.h"

namespace bh {

// The four calls on Windows. The broadcast goes to Net.exe where it still has its send
// command and to msg.exe everywhere else; the shell opens web and mail addresses only.
class Win32OsCalls final : public OsCalls, public DesktopShell {
 public:
  Win32OsCalls() = default;
  // For tests only: the broadcast's commands come from commandFolder instead of System32.
  explicit Win32OsCalls(std::wstring commandFolder) : commandFolder_(std::move(commandFolder)) {}

  int32_t ShellExecuteA(WindowHandle owner, const std::optional<std::string>& operation,
                        const std::string& file, const std::optional<std::string>& parameters,
                        const std::optional<std::string>& directory, int32_t showCommand) override;
  int32_t SetForegroundWindow(WindowHandle window) override;
  int32_t PostMessageA(WindowHandle window, uint32_t message, uintptr_t wParam,
                       intptr_t lParam) override;
  int32_t GetVersionExA(OsVersionInfo& info) override;

  int32_t openAddress(WindowHandle owner, const std::string& address, int32_t showCommand) override;
  bool broadcast(const std::string& text) override;
  bool canBroadcast() override;

  struct Command {
    std::wstring program;  // a file name in System32; never the one beside the exe, in the current
                           // folder or on PATH
    std::wstring arguments;  // what follows the program's name on its command line
    bool operator==(const Command&) const = default;
  };
  // The command that sends a broadcast, from the parameters the program hands to
  // "Net.exe"; none when they are not a broadcast.
  static std::optional<Command> BroadcastCommand(const std::optional<std::string>& parameters,
                                                 bool netHasSend);
  // The command that sends text.
  static Command BroadcastCommandFor(const std::string& text, bool netHasSend);

 private:
  std::wstring commandFolder() const;

  std::wstring commandFolder_;
};

}  // namespace bh
