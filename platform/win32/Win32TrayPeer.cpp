#include "platform/win32/Win32TrayPeer.h"

#include <shellapi.h>

#include <algorithm>

#include "platform/win32/Win32Text.h"

namespace bh {

namespace {

constexpr UINT kIconId = 1;

NOTIFYICONDATAW Data(HWND owner) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = owner;
  data.uID = kIconId;
  return data;
}

void CopyTip(NOTIFYICONDATAW& data, const Text& tip) {
  // The notification area keeps 127 characters of a tip.
  const size_t n = std::min(tip.size(), std::size(data.szTip) - 1);
  std::copy_n(tip.begin(), n, data.szTip);
  data.szTip[n] = L'\0';
}

}  // namespace

Win32TrayPeer::Win32TrayPeer(TrayIcon& icon, HWND owner, HICON image) : Win32ControlPeer(icon, owner), image_(image) {
  add();
}

void Win32TrayPeer::add() {
  const auto* icon = model<TrayIcon>();
  if (icon == nullptr) return;
  NOTIFYICONDATAW data = Data(window_);
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kCallbackMessage;
  data.hIcon = image_;
  CopyTip(data, icon->tip());
  present_ = Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
  // A TaskbarCreated without a restart finds the icon still there.
  if (!present_) present_ = Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

void Win32TrayPeer::refresh() {
  const auto* icon = model<TrayIcon>();
  if (icon == nullptr) return;
  if (!present_) return add();
  NOTIFYICONDATAW data = Data(window_);
  data.uFlags = NIF_TIP;
  CopyTip(data, icon->tip());
  Shell_NotifyIconW(NIM_MODIFY, &data);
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
    case WM_RBUTTONUP: icon->deliverIconEvent(2, 1); break;
    case WM_MBUTTONUP: icon->deliverIconEvent(4, 1); break;
    default: break;
  }
}

void Win32TrayPeer::detached() {
  if (!present_) return;
  NOTIFYICONDATAW data = Data(window_);
  Shell_NotifyIconW(NIM_DELETE, &data);
  present_ = false;
}

}  // namespace bh
