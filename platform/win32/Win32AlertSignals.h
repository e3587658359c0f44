#pragma once
#include "platform/AlertSignals.h"
#include "platform/win32/Win32ShellCalls.h"

namespace bh {

// The alert's signs on Windows: a balloon over the tray icon (a toast that stays in the
// notification centre on Windows 10 and 11), the system's alarm sound, and the taskbar
// button flashing until the window comes to the front. A click on the balloon reaches
// the tray icon's window, which hands it to the tray model.
class Win32AlertSignals final : public AlertSignals {
 public:
  static constexpr wchar_t kBalloonTitle[] = L"Brownhorn Alert!";
  // Tried in this order; each is a sound the user's scheme names.
  static constexpr const wchar_t* kSoundAliases[] = {L"Notification.Looping.Alarm",
                                                     L"SystemExclamation"};

  explicit Win32AlertSignals(Win32ShellCalls& calls = SystemShellCalls()) : calls_(calls) {}

  // The window that owns the tray icon; no balloon before it is known.
  void setTrayWindow(WindowHandle window) { trayWindow_ = window; }

  bool notify(const Text& summary, const Text& body) override;
  void withdrawNotification() override;
  void playAlarm() override;
  void stopAlarm() override;
  bool isActive(WindowHandle window) override;
  void requestAttention(WindowHandle window) override;
  void cancelAttention(WindowHandle window) override;

 private:
  Win32ShellCalls& calls_;
  WindowHandle trayWindow_ = 0;
};

}  // namespace bh
