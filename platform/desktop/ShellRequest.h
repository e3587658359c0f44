#pragma once
// The window logic's shell calls by what they ask for. The logic keeps its own calls
// (ShellExecuteA with "Net.exe" and " Send * " for the broadcast, an address to open);
// this reads them once, and a backend carries out only the intents.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/WindowHandle.h"

namespace bh {

struct ShellRequest {
  enum class Intent { OpenAddress, Broadcast, Refused };
  Intent intent = Intent::Refused;
  // The address, or the broadcast's text as the logic wrote it (line breaks CR LF).
  std::string text;
  bool operator==(const ShellRequest&) const = default;
};

// Refused: anything handed to "Net.exe" but a broadcast, an address with parameters (a
// program's command line) and whatever IsOpenableAddress refuses.
ShellRequest DecodeShellRequest(const std::string& file,
                                const std::optional<std::string>& parameters);

// What a desktop backend does for the logic's shell calls.
class DesktopShell {
 public:
  static constexpr int32_t kStarted = 42;
  static constexpr int32_t kFileNotFound = 2;
  static constexpr int32_t kNoAssociation = 31;

  virtual ~DesktopShell() = default;
  // Opens a web or mail address with the user's default program and returns at once;
  // the shell's result, above 32 on success.
  virtual int32_t openAddress(WindowHandle owner, const std::string& address,
                              int32_t showCommand) = 0;
  // Sends text to every user logged in to this machine, without waiting; true when the
  // command started.
  virtual bool broadcast(const std::string& text) = 0;
  // Whether this system has a command for the broadcast.
  virtual bool canBroadcast() = 0;
};

// A ShellExecuteA of the logic carried out by shell, with ShellExecuteA's result.
int32_t ExecuteShellRequest(DesktopShell& shell, WindowHandle owner, const std::string& file,
                            const std::optional<std::string>& parameters, int32_t showCommand);

}  // namespace bh
