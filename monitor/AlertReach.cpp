// Beyond the box: the alert outlasts it on the tray icon, and reaches a user in another
// window or away from the screen through the desktop's notification, sound and the
// window's request for attention; away from the machine through the user's hooks.
#include "monitor/AlertBroadcast.h"
#include "monitor/OutageMonitor.h"
#include "monitor/PageVerdict.h"
#include "monitor/SkipOnFailure.h"

namespace bh {

void OutageMonitor::ReachUser(const Text& code, const Text& address) {
  const Text line = CircuitAlertLine(code);
  alertAddress_ = IsWebAddress(address) ? address : Text();
  SkipOnFailure([&] { ui_.cSysTray1.setAlert(line); });
  AlertSignals* signals = platform_.alerts;
  if (signals == nullptr) return;
  // Asked before the box opens, which takes the focus itself.
  bool active = true;
  SkipOnFailure([&] { active = ui_.window.visible() && signals->isActive(ui_.window.handle()); });
  SkipOnFailure([&] {
    if (!signals->notify(line, address)) ui_.cSysTray1.showBalloon(line, address);
  });
  SkipOnFailure([&] { signals->playAlarm(); });
  SkipOnFailure([&] {
    if (!active) signals->requestAttention(ui_.window.handle());
  });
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

void OutageMonitor::ClearAlertSigns() { ui_.cSysTray1.clearAlert(); }

}  // namespace bh
