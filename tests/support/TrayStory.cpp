/*
 * Holds the expected look of the tray after each step of one story, and the code that plays a
 * step. The steps must run in table order on one form: each starts from the state the last one
 * left, and the balloon and attention counts add up over the whole story.
 */
#include "tests/support/TrayStory.h"

namespace bh::test {

namespace {

// One time fits all the rows because no step sets the clock.
constexpr char kLastChecked[] = "Last checked 6/14/2001 3:45:12 PM";
constexpr char kAlert[] = "Group B7 alert!";

}  // namespace

const std::vector<TrayRow>& TrayStory() {
  static const std::vector<TrayRow> story = {
      {TrayStep::Loaded, "the window is up", {false, "Brownhorn", 0, 0}},
      {TrayStep::CheckWithoutCode, "a check finds no code", {false, kLastChecked, 0, 0}},
      {TrayStep::Hide, "hidden in the tray", {false, kLastChecked, 0, 0}},
      {TrayStep::AlertWhileHidden, "B7 is listed", {true, kAlert, 1, 1}},
      // The check's tip written under the alert's comes back with the window.
      {TrayStep::ShowFromTray, "the icon brings the window back", {false, kLastChecked, 1, 1}},
      {TrayStep::AlertWhileShown, "a new watch, B7 listed again", {true, kAlert, 2, 2}},
      {TrayStep::StartWatch, "the next watch starts", {false, kLastChecked, 2, 2}},
  };
  return story;
}

void PlayTrayStep(TrayStep step, frmBrownhorn& form, SimHarness& h) {
  auto& ui = form.ui;
  switch (step) {
    case TrayStep::Loaded:
      break;
    case TrayStep::CheckWithoutCode:
      ui.txtGroup(0).userReplaceText(u"B7", 2);
      ui.cmdStart.userClick();
      h.deliver(u"Rotating Outages Information\nGroups A1 C3");
      break;
    case TrayStep::Hide:
      ui.cmdHide.userClick();
      break;
    // Ticks pass until a due check makes the engine busy; the limit of 100 keeps a watch that
    // never checks from looping forever. The answer is queued before the page, since the box opens
    // while the page is being handled.
    case TrayStep::AlertWhileHidden:
      // The watch's next due check.
      for (int tick = 0; tick < 100 && !h.engine.Busy(); ++tick) ui.Timer1.deliverTick();
      h.boxes.queueAnswer(MsgAnswer::No);
      h.deliver(u"Rotating Outages Information\nGroups A1 B7");
      break;
    case TrayStep::ShowFromTray:
      ui.cSysTray1.deliverIconEvent(1, 1);
      break;
    // The previous alert ended its watch, so this click starts a new one with a load pending.
    case TrayStep::AlertWhileShown:
      ui.cmdStart.userClick();
      h.boxes.queueAnswer(MsgAnswer::No);
      h.deliver(u"Rotating Outages Information\nGroups B7");
      break;
    case TrayStep::StartWatch:
      ui.cmdStart.userClick();
      break;
  }
}

// A count the desktop cannot see prints as a dash, so a failure message shows it was left out
// rather than zero.
std::string Describe(const TrayShown& s) {
  return std::string(s.alertIcon ? "alert icon" : "program icon") + ", tip \"" + s.tip + "\", " +
         (s.balloons ? std::to_string(*s.balloons) : std::string("-")) + " balloons, " +
         (s.attention ? std::to_string(*s.attention) : std::string("-")) + " attention";
}

}  // namespace bh::test
