/*
 * Sorts a file and parameters into an intent, then calls the matching shell method and turns its
 * outcome into a ShellExecute-style number. Refused requests never reach the shell.
 */
#include "platform/desktop/ShellRequest.h"

#include <string_view>

#include "platform/desktop/OpenableAddress.h"

namespace bh {

namespace {

constexpr std::string_view kBroadcastProgram = "Net.exe";
constexpr std::string_view kBroadcastPrefix = " Send * ";

}  // namespace

ShellRequest DecodeShellRequest(const std::string& file,
                                const std::optional<std::string>& parameters) {
  using Intent = ShellRequest::Intent;
  // The match is exact, case included; "net.exe" falls through to the address test and is refused
  // there.
  if (file == kBroadcastProgram) {
    if (!parameters || !parameters->starts_with(kBroadcastPrefix)) return {};
    // Cuts off the prefix with both its outer spaces: " Send * Power off" leaves "Power off".
    return {Intent::Broadcast, parameters->substr(kBroadcastPrefix.size())};
  }
  // Only addresses reach the shell: a file name or a program would be started by it.
  if (parameters || !IsOpenableAddress(file)) return {};
  return {Intent::OpenAddress, file};
}

int32_t ExecuteShellRequest(DesktopShell& shell, WindowHandle owner, const std::string& file,
                            const std::optional<std::string>& parameters, int32_t showCommand) {
  const ShellRequest request = DecodeShellRequest(file, parameters);
  switch (request.intent) {
    case ShellRequest::Intent::OpenAddress:
      return shell.openAddress(owner, request.text, showCommand);
    case ShellRequest::Intent::Broadcast:
      // The bool becomes a code on the shell's scale, where 42 lies above the success mark of 32
      // and 2 below it.
      return shell.broadcast(request.text) ? DesktopShell::kStarted : DesktopShell::kFileNotFound;
    case ShellRequest::Intent::Refused:
      break;
  }
  return DesktopShell::kNoAssociation;
}

}  // namespace bh
