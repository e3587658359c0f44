#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace bh {

// What the shell calls of the program mean on Linux. The broadcast command becomes
// wall, which writes the text to every user logged in to this machine; an address
// goes to xdg-open, the desktop's opener for the user's default program.
class ShellCommands final {
 public:
  static constexpr int32_t kStarted = 42;
  static constexpr int32_t kFileNotFound = 2;
  static constexpr int32_t kNoAssociation = 31;

  // ShellExecuteA's file and parameters; above 32 when the command started.
  static int32_t Execute(const std::string& file, const std::optional<std::string>& parameters);
  static bool BroadcastAvailable();
  // The broadcast's parameters are " Send * " and the text; the text as wall gets it.
  static std::optional<std::string> BroadcastText(const std::optional<std::string>& parameters);
};

}  // namespace bh
