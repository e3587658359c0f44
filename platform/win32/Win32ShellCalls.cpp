#include "platform/win32/Win32ShellCalls.h"

#include <mmsystem.h>

namespace bh {

namespace {

class System final : public Win32ShellCalls {
 public:
  BOOL Shell_NotifyIconW(DWORD message, NOTIFYICONDATAW* data) override {
    return ::Shell_NotifyIconW(message, data);
  }
  BOOL PlaySoundW(const wchar_t* sound, DWORD flags) override {
    return ::PlaySoundW(sound, nullptr, flags);
  }
  BOOL MessageBeep(UINT type) override { return ::MessageBeep(type); }
  UINT waveOutGetNumDevs() override { return ::waveOutGetNumDevs(); }
  BOOL FlashWindowEx(FLASHWINFO* info) override { return ::FlashWindowEx(info); }
  HWND GetForegroundWindow() override { return ::GetForegroundWindow(); }
  BOOL IsWindowVisible(HWND window) override { return ::IsWindowVisible(window); }
  BOOL IsIconic(HWND window) override { return ::IsIconic(window); }
};

}  // namespace

Win32ShellCalls& SystemShellCalls() {
  static System calls;
  return calls;
}

}  // namespace bh
