#pragma once
#include "platform/controls/TrayIcon.h"
#include "platform/win32/Win32ControlPeer.h"
#include "platform/win32/Win32ShellCalls.h"

namespace bh {

// The notification-area icon, with the form's window receiving its mouse messages.
// While the model is alerting it shows the alert image and the alert's tip.
class Win32TrayPeer final : public Win32ControlPeer {
 public:
  static constexpr UINT kCallbackMessage = WM_APP + 20;
  static constexpr UINT kIconId = 1;

  Win32TrayPeer(TrayIcon& icon, HWND owner, HICON image, HICON alertImage,
                Win32ShellCalls& calls = SystemShellCalls());
  void refresh() override;
  // The taskbar came back (Explorer restarted): the icon must be added again.
  void taskbarCreated();
  // A mouse message on the icon, or a balloon's, as the callback message's lParam carries it.
  void mouse(UINT message);
  bool present() const { return present_; }

  // A balloon with the warning icon over the icon of owner.
  static NOTIFYICONDATAW Balloon(HWND owner, const Text& title, const Text& text);

 private:
  void detached() override;
  void add();

  Win32ShellCalls& calls_;
  HICON image_, alertImage_;
  bool present_ = false;
  bool afterDoubleClick_ = false;
  bool alerting_ = false;
  Text shownTip_;
  int balloons_ = 0;
};

}  // namespace bh
