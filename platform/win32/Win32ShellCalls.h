#pragma once
// The notification-area and attention calls of the tray icon and the alert signals, so
// that a test can record what they ask of the system.
#include <windows.h>
#include <shellapi.h>

namespace bh {

class Win32ShellCalls {
 public:
  virtual ~Win32ShellCalls() = default;
  virtual BOOL Shell_NotifyIconW(DWORD message, NOTIFYICONDATAW* data) = 0;
  virtual BOOL PlaySoundW(const wchar_t* sound, DWORD flags) = 0;
  virtual BOOL MessageBeep(UINT type) = 0;
  // How many sound output devices there are.
  virtual UINT waveOutGetNumDevs() = 0;
  virtual BOOL FlashWindowEx(FLASHWINFO* info) = 0;
  virtual HWND GetForegroundWindow() = 0;
  virtual BOOL IsWindowVisible(HWND window) = 0;
  virtual BOOL IsIconic(HWND window) = 0;
};

// The system's own calls.
Win32ShellCalls& SystemShellCalls();

}  // namespace bh
