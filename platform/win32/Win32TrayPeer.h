#pragma once
#include "platform/controls/TrayIcon.h"
#include "platform/win32/Win32ControlPeer.h"

namespace bh {

// The notification-area icon, with the form's window receiving its mouse messages.
class Win32TrayPeer final : public Win32ControlPeer {
 public:
  static constexpr UINT kCallbackMessage = WM_APP + 20;

  Win32TrayPeer(TrayIcon& icon, HWND owner, HICON image);
  void refresh() override;
  // The taskbar came back (Explorer restarted): the icon must be added again.
  void taskbarCreated();
  // A mouse message on the icon, as the callback message's lParam carries it.
  void mouse(UINT message);
  bool present() const { return present_; }

 private:
  void detached() override;
  void add();

  HICON image_;
  bool present_ = false;
  bool afterDoubleClick_ = false;
};

}  // namespace bh
