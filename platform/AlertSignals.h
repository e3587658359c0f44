#pragma once
// What carries an alert beyond its box, to a user working in another window or away
// from the screen. Every call returns at once and never fails.
#include <functional>

#include "platform/Text.h"
#include "platform/WindowHandle.h"

namespace bh {

class AlertSignals {
 public:
  virtual ~AlertSignals() = default;
  // A desktop notification that stays until dismissed, with an action that raises
  // NotificationAction. False when the desktop offers no notification service.
  virtual bool notify(const Text& summary, const Text& body) = 0;
  // Takes back the latest notification where it still shows.
  virtual void withdrawNotification() = 0;
  // The desktop's alarm sound, or its bell; nothing without a sound device.
  virtual void playAlarm() = 0;
  // Silences an alarm still playing or about to.
  virtual void stopAlarm() = 0;
  // Whether window is the one the user is working in.
  virtual bool isActive(WindowHandle window) = 0;
  // The window asks for attention until the user next activates it.
  virtual void requestAttention(WindowHandle window) = 0;
  // The window no longer asks for attention.
  virtual void cancelAttention(WindowHandle window) = 0;

  std::function<void()> NotificationAction;
};

}  // namespace bh
