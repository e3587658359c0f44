#include <gtest/gtest.h>

#include "tests/support/SimHarness.h"

namespace bh::test {
namespace {

constexpr char16_t kPage[] = u"Rotating Outages Information B7";
constexpr char kAddress[] = "http://www.hlu.example/waterandpower/outageinfo.asp";

class AlertSignsTest : public ::testing::Test, public SimHarness {
 protected:
  void SetUp() override { load(); }
  sim::SimAlertSignals& signals() { return simulated.alerts; }
  void alert(bool visible, bool active) {
    if (!visible) ui().cmdHide.userClick();
    signals().active = active;
    startWatch(u"B7");
    boxes.queueAnswer(MsgAnswer::No);
    deliver(kPage);
  }
};

TEST_F(AlertSignsTest, AttentionOnlyWhenTheWindowIsNotTheActiveOne) {
  struct Case {
    bool visible, active;
    std::vector<std::string> calls;
  };
  const std::string notify = std::string("notify Group B7 alert! | ") + kAddress;
  // The answered box silences the alarm.
  for (const auto& c :
       std::vector<Case>{{true, true, {notify, "alarm", "alarm cleared"}},
                         {true, false, {notify, "alarm", "attention", "alarm cleared"}},
                         {false, true, {notify, "alarm", "attention", "alarm cleared"}}}) {
    SimHarness h;
    h.load();
    if (!c.visible) h.ui().cmdHide.userClick();
    h.simulated.alerts.active = c.active;
    h.startWatch(u"B7");
    h.boxes.queueAnswer(MsgAnswer::No);
    h.deliver(kPage);
    EXPECT_EQ(h.simulated.alerts.calls, c.calls) << c.visible << c.active;
    EXPECT_TRUE(h.ui().cSysTray1.alerting());
    EXPECT_EQ(h.ui().cSysTray1.alertTip(), u"Group B7 alert!");
  }
}

TEST_F(AlertSignsTest, WithoutANotificationServiceTheTrayShowsABalloon) {
  signals().notificationService = false;
  alert(false, false);
  EXPECT_EQ(ui().cSysTray1.balloonCount(), 1);
  EXPECT_EQ(ui().cSysTray1.balloonTitle(), u"Group B7 alert!");
  EXPECT_EQ(ToUtf8(ui().cSysTray1.balloonMessage()), kAddress);
}

TEST_F(AlertSignsTest, TheTrayShowsTheAlertUntilTheWindowIsShownOrAWatchStarts) {
  alert(true, true);
  // Hiding is not seeing it.
  ui().cmdHide.userClick();
  EXPECT_TRUE(ui().cSysTray1.alerting());
  ui().cSysTray1.deliverIconEvent(1, 1);
  EXPECT_FALSE(ui().cSysTray1.alerting());
  // The ordinary tip was never overwritten.
  EXPECT_EQ(ui().cSysTray1.tip(), u"Brownhorn");

  boxes.queueAnswer(MsgAnswer::No);
  ui().cmdStart.userClick();
  deliver(kPage);
  ASSERT_TRUE(ui().cSysTray1.alerting());
  ui().cmdStart.userClick();
  EXPECT_FALSE(ui().cSysTray1.alerting());

  // Minimised and brought back through the window manager.
  boxes.queueAnswer(MsgAnswer::No);
  deliver(kPage);
  ASSERT_TRUE(ui().cSysTray1.alerting());
  ui().window.setVisible(false);
  ui().window.userRestored();
  EXPECT_TRUE(ui().window.visible());
  EXPECT_FALSE(ui().cSysTray1.alerting());
}

TEST_F(AlertSignsTest, TheNotificationsActionOpensTheAlertsWebPageOnly) {
  signals().chooseAction();
  EXPECT_TRUE(eventsWith("\"shell\"").empty()) << "opened a page before any alert";
  alert(false, false);
  takeEvents();
  signals().chooseAction();
  ui().cSysTray1.deliverBalloonClick();
  const std::string opened =
      std::string(R"({"event":"shell","file":")") + kAddress + R"(","params":null,"show":1})";
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{opened, opened}));

  ui().txtURL.setText(u"file:///usr/bin/xterm");
  signals().calls.clear();
  ui().cmdStart.userClick();
  boxes.queueAnswer(MsgAnswer::Yes);
  deliver(kPage);
  takeEvents();
  signals().chooseAction();
  EXPECT_TRUE(takeEvents().empty());
}

}  // namespace
}  // namespace bh::test
