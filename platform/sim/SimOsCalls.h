#pragma once
#include "platform/OsCalls.h"
#include "platform/sim/SimEvents.h"

namespace bh::sim {

class SimOsCalls final : public OsCalls {
 public:
  enum class System { Nt, Other, QueryFails };

  explicit SimOsCalls(SimEvents& events) : events_(events) {}
  void setSystem(System system) { system_ = system; }

  int32_t ShellExecuteA(WindowHandle owner, const std::optional<std::string>& operation,
                        const std::string& file, const std::optional<std::string>& parameters,
                        const std::optional<std::string>& directory, int32_t showCommand) override;
  int32_t SetForegroundWindow(WindowHandle window) override;
  int32_t PostMessageA(WindowHandle window, uint32_t message, uintptr_t wParam,
                       intptr_t lParam) override;
  int32_t GetVersionExA(OsVersionInfo& info) override;

 private:
  SimEvents& events_;
  System system_ = System::Nt;
};

}  // namespace bh::sim
