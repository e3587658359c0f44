#include "platform/win32/Win32AlertSignals.h"

#include <mmsystem.h>

#include "platform/win32/Win32Text.h"
#include "platform/win32/Win32TrayPeer.h"

namespace bh {

namespace {

// In the system's sounds volume; mingw-w64's headers lack the name.
constexpr DWORD kSndSystem = 0x00200000;

HWND Handle(WindowHandle window) { return reinterpret_cast<HWND>(static_cast<intptr_t>(window)); }

}  // namespace

bool Win32AlertSignals::notify(const Text& summary, const Text& body) {
  if (trayWindow_ == 0) return false;
  const Text text = body.empty() ? summary : summary + u"\r\n" + body;
  const Text title = FromWide(kBalloonTitle, std::size(kBalloonTitle) - 1);
  NOTIFYICONDATAW data = Win32TrayPeer::Balloon(Handle(trayWindow_), title, text);
  // Without a notification area there is no icon to hang it on: the tray's own fallback
  // fails alike, and the box remains.
  return calls_.Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

void Win32AlertSignals::withdrawNotification() {
  if (trayWindow_ == 0) return;
  // A balloon of no text is no balloon: the shell takes the shown one down.
  const Text title = FromWide(kBalloonTitle, std::size(kBalloonTitle) - 1);
  NOTIFYICONDATAW data = Win32TrayPeer::Balloon(Handle(trayWindow_), title, Text());
  calls_.Shell_NotifyIconW(NIM_MODIFY, &data);
}

void Win32AlertSignals::stopAlarm() {
  if (calls_.waveOutGetNumDevs() != 0) calls_.PlaySoundW(nullptr, 0);
}

void Win32AlertSignals::playAlarm() {
  if (calls_.waveOutGetNumDevs() == 0) return;
  // Asynchronous, so the alert box is not held up; without the sound in the scheme the
  // next one, and at last the plain beep.
  for (const wchar_t* alias : kSoundAliases)
    if (calls_.PlaySoundW(alias, SND_ALIAS | SND_ASYNC | SND_NODEFAULT | kSndSystem)) return;
  calls_.MessageBeep(MB_ICONEXCLAMATION);
}

bool Win32AlertSignals::isActive(WindowHandle window) {
  HWND w = Handle(window);
  return w != nullptr && calls_.GetForegroundWindow() == w && calls_.IsWindowVisible(w) &&
         !calls_.IsIconic(w);
}

void Win32AlertSignals::requestAttention(WindowHandle window) {
  FLASHWINFO info{};
  info.cbSize = sizeof(info);
  info.hwnd = Handle(window);
  // The window has a hidden owner and so no taskbar button: only a caption in view can
  // flash, until the user brings the window to the foreground. Hidden, the tray icon's
  // alert state is what shows.
  if (info.hwnd == nullptr || !calls_.IsWindowVisible(info.hwnd)) return;
  info.dwFlags = FLASHW_CAPTION | FLASHW_TIMERNOFG;
  info.uCount = 0;
  info.dwTimeout = 0;
  calls_.FlashWindowEx(&info);
}

void Win32AlertSignals::cancelAttention(WindowHandle window) {
  FLASHWINFO info{};
  info.cbSize = sizeof(info);
  info.hwnd = Handle(window);
  info.dwFlags = FLASHW_STOP;
  calls_.FlashWindowEx(&info);
}

}  // namespace bh
