#pragma once
#include "platform/AlertSignals.h"
#include "platform/linux/AlarmSound.h"
#include "platform/qt/DesktopNotifications.h"

namespace bh {

// The alert's signs on a Linux desktop: a notification on the session bus, the sound
// theme's alarm, and the window manager's attention hint.
class QtAlertSignals final : public AlertSignals {
 public:
  QtAlertSignals();

  bool notify(const Text& summary, const Text& body) override;
  void withdrawNotification() override;
  void playAlarm() override;
  void stopAlarm() override;
  bool isActive(WindowHandle window) override;
  void requestAttention(WindowHandle window) override;
  void cancelAttention(WindowHandle window) override;

 private:
  DesktopNotifications notifications_;
  AlarmSound sound_;
};

}  // namespace bh
