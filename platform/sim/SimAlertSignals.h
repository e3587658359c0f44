#pragma once
#include <string>
#include <vector>

#include "platform/AlertSignals.h"

namespace bh::sim {

// Records each signal by itself, off the event stream: the scenario driver's output
// stays what it always was.
class SimAlertSignals final : public AlertSignals {
 public:
  bool notify(const Text& summary, const Text& body) override {
    calls.push_back("notify " + ToUtf8(summary) + " | " + ToUtf8(body));
    return notificationService;
  }
  void withdrawNotification() override { calls.push_back("notify cleared"); }
  void playAlarm() override { calls.push_back("alarm"); }
  void stopAlarm() override { calls.push_back("alarm cleared"); }
  bool isActive(WindowHandle) override { return active; }
  void requestAttention(WindowHandle) override { calls.push_back("attention"); }
  void cancelAttention(WindowHandle) override { calls.push_back("attention cleared"); }

  // The user chooses the notification's action.
  void chooseAction() {
    if (NotificationAction) NotificationAction();
  }

  std::vector<std::string> calls;
  bool notificationService = true;
  bool active = true;
};

}  // namespace bh::sim
