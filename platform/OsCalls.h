#pragma once
// The operating-system calls of the program. Texts are in the system's 8-bit code
// page, which is UTF-8 on this platform.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/WindowHandle.h"

namespace bh {

struct OsVersionInfo {
  uint32_t dwOSVersionInfoSize = 0;
  uint32_t dwMajorVersion = 0;
  uint32_t dwMinorVersion = 0;
  uint32_t dwBuildNumber = 0;
  uint32_t dwPlatformId = 0;
  std::array<char, 128> szCSDVersion{};
};
static_assert(sizeof(OsVersionInfo) == 148);

inline constexpr uint32_t kPlatformNt = 2;
inline constexpr int32_t kSwShowNormal = 1;
inline constexpr uint32_t kWmUser = 0x400;

class OsCalls {
 public:
  virtual ~OsCalls() = default;
  // Hands file (with optional parameters) to the desktop, which starts the program or
  // opens the document or address with its default handler; returns at once. The
  // result is above 32 on success. The file "Net.exe" with parameters " Send * "
  // and a text is the broadcast of that text to every user.
  virtual int32_t ShellExecuteA(WindowHandle owner, const std::optional<std::string>& operation,
                                const std::string& file,
                                const std::optional<std::string>& parameters,
                                const std::optional<std::string>& directory,
                                int32_t showCommand) = 0;
  // Brings the window to the foreground and activates it; the result is not used.
  virtual int32_t SetForegroundWindow(WindowHandle window) = 0;
  // Queues a message for the window and returns at once.
  virtual int32_t PostMessageA(WindowHandle window, uint32_t message, uintptr_t wParam,
                               intptr_t lParam) = 0;
  // Fills info; returns 0 on failure. dwPlatformId kPlatformNt: the broadcast command exists.
  virtual int32_t GetVersionExA(OsVersionInfo& info) = 0;
};

}  // namespace bh
