// Beyond the box: the alert outlasts it on the tray icon, and reaches a user in another
// window or away from the screen through the desktop's notification, sound and the
// window's request for attention; away from the machine through the user's hooks. Each
// sign is raised with the alert and cleared when it ends: the sound when the box is
// answered, every sign when the window is seen or a new watch starts.
#include "monitor/AlertBroadcast.h"
#include "monitor/OutageMonitor.h"
#include "monitor/PageVerdict.h"
#include "monitor/SkipOnFailure.h"

namespace bh {

namespace {

// Every 30 s for 10 minutes at most.
constexpr int16_t kAlarmRepeats = 20;

}  // namespace

std::vector<OutageMonitor::AlertSign>& OutageMonitor::AlertSigns() {
  if (!signs_.empty()) return signs_;
  AlertSignals* signals = platform_.alerts;
  signs_.push_back({true,
                    [this](const Text& line, const Text&, bool) { ui_.cSysTray1.setAlert(line); },
                    [this] { ui_.cSysTray1.clearAlert(); }});
  // Without the desktop's signals, an alert reaches the user through its box and the tray.
  if (signals == nullptr) return signs_;
  signs_.push_back({true,
                    [this, signals](const Text& line, const Text& address, bool) {
                      if (!signals->notify(line, address)) ui_.cSysTray1.showBalloon(line, address);
                    },
                    [signals] { signals->withdrawNotification(); }});
  signs_.push_back({false,
                    [this, signals](const Text&, const Text&, bool) {
                      signals->playAlarm();
                      if (state_.options.repeatAlarm) {
                        alarmRepeatsLeft_ = kAlarmRepeats;
                        ui_.tmrAlarm.setEnabled(true);
                      }
                    },
                    [this, signals] {
                      alarmRepeatsLeft_ = 0;
                      ui_.tmrAlarm.setEnabled(false);
                      signals->stopAlarm();
                    }});
  signs_.push_back({true,
                    [this, signals](const Text&, const Text&, bool windowActive) {
                      if (!windowActive) signals->requestAttention(ui_.window.handle());
                    },
                    [this, signals] { signals->cancelAttention(ui_.window.handle()); }});
  return signs_;
}

void OutageMonitor::ReachUser(const Text& code, const Text& address) {
  const Text line = CircuitAlertLine(code);
  alertAddress_ = IsWebAddress(address) ? address : Text();
  // Asked before the box opens, which takes the focus itself.
  bool active = true;
  if (AlertSignals* signals = platform_.alerts)
    SkipOnFailure([&] { active = ui_.window.visible() && signals->isActive(ui_.window.handle()); });
  for (AlertSign& sign : AlertSigns()) {
    sign.raised = true;
    SkipOnFailure([&] { sign.raise(line, address, active); });
  }
}

void OutageMonitor::ClearSigns(bool allOfThem) {
  for (AlertSign& sign : AlertSigns()) {
    if (!sign.raised || (!allOfThem && sign.outlivesBox)) continue;
    sign.raised = false;
    SkipOnFailure([&] { sign.clear(); });
  }
}

void OutageMonitor::AlertBoxAnswered() { ClearSigns(false); }

void OutageMonitor::tmrAlarm_Timer() {
  if (!alertBoxOpen_ || alarmRepeatsLeft_ <= 0 || platform_.alerts == nullptr) {
    ui_.tmrAlarm.setEnabled(false);
    return;
  }
  if (--alarmRepeatsLeft_ == 0) ui_.tmrAlarm.setEnabled(false);
  SkipOnFailure([&] { platform_.alerts->playAlarm(); });
}

void OutageMonitor::SendAlertHooks(const Text& code, const Text& address) {
  if (platform_.hooks != nullptr) SkipOnFailure([&] { platform_.hooks->fire(code, address); });
}

void OutageMonitor::OpenAlertPage() {
  if (alertAddress_.empty()) return;
  platform_.os.ShellExecuteA(0, std::nullopt, ToUtf8(alertAddress_), std::nullopt, std::nullopt,
                             kSwShowNormal);
}

void OutageMonitor::AlertAction() {
  // Answered as Yes, the box goes and the alert goes on as after Yes: the page opens
  // once, and the broadcast goes out.
  if (alertBoxOpen_ && platform_.messageBoxes.AnswerOpenBox(MsgAnswer::Yes)) return;
  OpenAlertPage();
}

void OutageMonitor::ClearAlertSigns() { ClearSigns(true); }

}  // namespace bh
