#include "platform/win32/Win32TrayPeer.h"

#include <algorithm>

#include "platform/win32/Win32Text.h"

namespace bh {

namespace {

NOTIFYICONDATAW Data(HWND owner) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = owner;
  data.uID = Win32TrayPeer::kIconId;
  return data;
}

// The notification area keeps so many characters of each text; the rest is cut.
template <size_t N>
void Copy(wchar_t (&to)[N], const Text& text) {
  const size_t n = std::min(text.size(), N - 1);
  std::copy_n(text.begin(), n, to);
  to[n] = L'\0';
}

const Text& ShownTip(const TrayIcon& icon) {
  return icon.alerting() ? icon.alertTip() : icon.tip();
}

}  // namespace

NOTIFYICONDATAW Win32TrayPeer::Balloon(HWND owner, const Text& title, const Text& text) {
  NOTIFYICONDATAW data = Data(owner);
  data.uFlags = NIF_INFO;
  Copy(data.szInfoTitle, title);
  Copy(data.szInfo, text);
  data.dwInfoFlags = NIIF_WARNING;
  return data;
}

Win32TrayPeer::Win32TrayPeer(TrayIcon& icon, HWND owner, HICON image, HICON alertImage,
                             Win32ShellCalls& calls)
    : Win32ControlPeer(icon, owner),
      calls_(calls),
      image_(image),
      alertImage_(alertImage),
      balloons_(icon.balloonCount()) {
  add();
}

void Win32TrayPeer::add() {
  const auto* icon = model<TrayIcon>();
  if (icon == nullptr) return;
  NOTIFYICONDATAW data = Data(window_);
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kCallbackMessage;
  alerting_ = icon->alerting();
  data.hIcon = alerting_ ? alertImage_ : image_;
  shownTip_ = ShownTip(*icon);
  Copy(data.szTip, shownTip_);
  present_ = calls_.Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
  // A TaskbarCreated without a restart finds the icon still there.
  if (!present_) present_ = calls_.Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

void Win32TrayPeer::refresh() {
  const auto* icon = model<TrayIcon>();
  if (icon == nullptr) return;
  if (!present_) {
    balloons_ = icon->balloonCount();
    return add();
  }
  NOTIFYICONDATAW data = Data(window_);
  if (ShownTip(*icon) != shownTip_) {
    shownTip_ = ShownTip(*icon);
    data.uFlags |= NIF_TIP;
    Copy(data.szTip, shownTip_);
  }
  if (icon->alerting() != alerting_) {
    alerting_ = icon->alerting();
    data.uFlags |= NIF_ICON;
    data.hIcon = alerting_ ? alertImage_ : image_;
  }
  if (data.uFlags != 0) calls_.Shell_NotifyIconW(NIM_MODIFY, &data);
  if (icon->balloonCount() != balloons_) {
    balloons_ = icon->balloonCount();
    NOTIFYICONDATAW balloon = Balloon(window_, icon->balloonTitle(), icon->balloonMessage());
    calls_.Shell_NotifyIconW(NIM_MODIFY, &balloon);
  }
}

void Win32TrayPeer::taskbarCreated() {
  present_ = false;
  add();
}

void Win32TrayPeer::mouse(UINT message) {
  auto* icon = model<TrayIcon>();
  if (icon == nullptr) return;
  // One event per click, on the button's release; the release that ends a double click
  // is not a second one.
  const bool endsDoubleClick = afterDoubleClick_;
  afterDoubleClick_ = message == WM_LBUTTONDBLCLK;
  switch (message) {
    case WM_LBUTTONUP:
      if (!endsDoubleClick) icon->deliverIconEvent(1, 1);
      break;
    case WM_RBUTTONUP:
      icon->deliverIconEvent(2, 1);
      break;
    case WM_MBUTTONUP:
      icon->deliverIconEvent(4, 1);
      break;
    // Every balloon of this icon is the alert's, whoever showed it.
    case NIN_BALLOONUSERCLICK:
      icon->deliverBalloonClick();
      break;
    default:
      break;
  }
}

void Win32TrayPeer::detached() {
  if (!present_) return;
  NOTIFYICONDATAW data = Data(window_);
  calls_.Shell_NotifyIconW(NIM_DELETE, &data);
  present_ = false;
}

}  // namespace bh
