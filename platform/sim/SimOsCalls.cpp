#include "platform/sim/SimOsCalls.h"

#include "platform/sim/Json.h"

namespace bh::sim {

int32_t SimOsCalls::ShellExecuteA(WindowHandle, const std::optional<std::string>&,
                                  const std::string& file,
                                  const std::optional<std::string>& parameters,
                                  const std::optional<std::string>&, int32_t showCommand) {
  events_.emit(R"({"event":"shell","file":)" + JsonString(std::string_view(file)) +
               ",\"params\":" + (parameters ? JsonString(std::string_view(*parameters)) : "null") +
               ",\"show\":" + std::to_string(showCommand) + "}");
  return 42;
}

int32_t SimOsCalls::SetForegroundWindow(WindowHandle) {
  events_.emit(R"({"event":"foreground"})");
  return 1;
}

int32_t SimOsCalls::PostMessageA(WindowHandle, uint32_t message, uintptr_t wParam,
                                 intptr_t lParam) {
  events_.emit(R"({"event":"post","msg":)" + std::to_string(message) + ",\"wparam\":" +
               std::to_string(wParam) + ",\"lparam\":" + std::to_string(lParam) + "}");
  return 1;
}

int32_t SimOsCalls::GetVersionExA(OsVersionInfo& info) {
  if (system_ == System::QueryFails) return 0;
  info.dwMajorVersion = 5;
  info.dwPlatformId = system_ == System::Nt ? kPlatformNt : 1;
  return 1;
}

}  // namespace bh::sim
