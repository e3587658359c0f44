#pragma once
// An alert's signs where no window shows: the desktop notification, when a session bus
// offers a notification service; nothing to flash, and no sound on a box nobody sits at.
#include "platform/AlertSignals.h"
#include "platform/qt/DesktopNotifications.h"

namespace bh {

class HeadlessAlertSignals final : public AlertSignals {
 public:
  HeadlessAlertSignals();
  bool notify(const Text& summary, const Text& body) override;
  void withdrawNotification() override { notifications_.closeLatest(); }
  void playAlarm() override {}
  void stopAlarm() override {}
  bool isActive(WindowHandle) override { return false; }
  void requestAttention(WindowHandle) override {}
  void cancelAttention(WindowHandle) override {}

 private:
  DesktopNotifications notifications_;
};

}  // namespace bh
