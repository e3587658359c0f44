#include "platform/qt/ShellCommands.h"

#include <string_view>

#include "platform/desktop/OpenableAddress.h"
#include "platform/qt/ProcessLauncher.h"

namespace bh {

namespace {

constexpr std::string_view kBroadcastProgram = "Net.exe";
constexpr std::string_view kBroadcastPrefix = " Send * ";

}  // namespace

std::optional<std::string> ShellCommands::BroadcastText(const std::optional<std::string>& parameters) {
  if (!parameters || !parameters->starts_with(kBroadcastPrefix)) return std::nullopt;
  std::string text;
  for (const char c : std::string_view(*parameters).substr(kBroadcastPrefix.size()))
    if (c != '\r') text += c;
  return text;
}

bool ShellCommands::BroadcastAvailable() { return ProcessLauncher::FindOnPath("wall").has_value(); }

int32_t ShellCommands::Execute(const std::string& file, const std::optional<std::string>& parameters) {
  if (file == kBroadcastProgram) {
    const auto text = BroadcastText(parameters);
    if (!text) return kNoAssociation;
    return ProcessLauncher::Start({"wall"}, *text) ? kStarted : kFileNotFound;
  }
  if (parameters || !IsOpenableAddress(file)) return kNoAssociation;
  return ProcessLauncher::Start({"xdg-open", file}) ? kStarted : kFileNotFound;
}

}  // namespace bh
