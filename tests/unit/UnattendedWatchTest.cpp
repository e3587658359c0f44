#include <gtest/gtest.h>

#include "tests/support/SimHarness.h"

namespace bh::test {
namespace {

constexpr char16_t kNothing[] = u"Rotating Outages Information: none today";
constexpr char16_t kK12[] = u"Rotating Outages Information: K12";
constexpr char16_t kK12B7[] = u"Rotating Outages Information: B7 K12";
constexpr char16_t kB7[] = u"Rotating Outages Information: B7";

class UnattendedWatchTest : public ::testing::Test, public SimHarness {
 protected:
  void SetUp() override {
    load();
    form().monitor.setUnattended(true);
    form().monitor.StatusLogged = [this](const Text& line) { logged.push_back(line); };
    ui().txtGroup(1).userReplaceText(u"K12", 3);
    startWatch(u"B7");
    deliver(kNothing);
  }
  // One due check (the interval is one tick) that loads page.
  void check(const std::u16string& page) {
    ui().Timer1.deliverTick();
    deliver(page);
  }
  int alertBoxes() const { return static_cast<int>(eventsWith("Brownhorn Alert!").size()); }
  bool watching() {
    return state().blnChecking && ui().Timer1.enabled() && ui().cmdStart.caption() == u"&Stop";
  }

  std::vector<Text> logged;
};

TEST_F(UnattendedWatchTest, AlertsOnceForEachNewlyListedCodeAndGoesOn) {
  check(kK12);
  EXPECT_EQ(simulated.hooks.calls.size(), 1u);
  EXPECT_EQ(alertBoxes(), 1);
  EXPECT_TRUE(watching());
  for (int i = 0; i < 3; ++i) check(kK12);
  EXPECT_EQ(simulated.hooks.calls.size(), 1u);
  EXPECT_EQ(alertBoxes(), 1);
  EXPECT_EQ(logCount(u"Group K12 still listed"), 3);
  check(kK12B7);
  ASSERT_EQ(simulated.hooks.calls.size(), 2u);
  EXPECT_EQ(simulated.hooks.calls[1].rfind("hooks B7 ", 0), 0u) << simulated.hooks.calls[1];
  EXPECT_EQ(logCount(u"Group B7 alert!"), 1);
  check(kB7);
  EXPECT_EQ(logCount(u"Group K12 no longer listed"), 1);
  EXPECT_EQ(simulated.hooks.calls.size(), 2u);
  EXPECT_TRUE(watching());
  // The watch never stopped, so nothing saved or logged a stop.
  EXPECT_EQ(logCount(u"Stopped Checking..."), 0);
}

// What the page engine may stop its load for: a code still listed alerts no more.
TEST_F(UnattendedWatchTest, OnlyCodesNotListedYetWouldAlert) {
  using Codes = std::vector<std::optional<Text>>;
  Codes both(14);
  both[0] = u"B7";
  both[1] = u"K12";
  EXPECT_EQ(form().monitor.CodesThatAlert(), both);
  check(kK12);
  Codes b7Only = both;
  b7Only[1].reset();
  EXPECT_EQ(form().monitor.CodesThatAlert(), b7Only);
  check(u"HTTP 404");
  EXPECT_EQ(form().monitor.CodesThatAlert(), b7Only);
  check(kB7);
  Codes k12Only = both;
  k12Only[0].reset();
  EXPECT_EQ(form().monitor.CodesThatAlert(), k12Only);
  check(kNothing);
  EXPECT_EQ(form().monitor.CodesThatAlert(), both);
  // Attended, the watch stops at any code shown.
  check(kK12);
  form().monitor.setUnattended(false);
  EXPECT_EQ(form().monitor.CodesThatAlert(), both);
}

TEST_F(UnattendedWatchTest, APageThatFailsForgetsNoListedCode) {
  check(kK12);
  for (const std::u16string page : {u"HTTP 404", u"Cannot find server or DNS Error", u"Hello"})
    check(page);
  check(kK12);
  EXPECT_EQ(simulated.hooks.calls.size(), 1u);
  EXPECT_EQ(logCount(u"Group K12 no longer listed"), 0);
  // Gone from an outage page is gone: its return alerts again.
  check(kNothing);
  check(kK12);
  EXPECT_EQ(simulated.hooks.calls.size(), 2u);
  EXPECT_FALSE(logged.empty());
}

TEST_F(UnattendedWatchTest, EachCodeIsSearchedFromTheHeading) {
  // K12 stands before B7 on the page, B7 in the earlier box: both are listed.
  check(u"Rotating Outages Information: K12 B7");
  EXPECT_EQ(logCount(u"Group B7 alert!"), 1);
  EXPECT_EQ(logCount(u"Group K12 alert!"), 1);
  // A code above the heading only is not listed.
  check(u"K12 Rotating Outages Information: B7");
  EXPECT_EQ(logCount(u"Group K12 no longer listed"), 1);
}

TEST_F(UnattendedWatchTest, EveryLoggedLineReachesTheOutsideLog) {
  check(kK12);
  std::vector<Text> expected;
  for (const auto& line : logLines()) expected.push_back(line);
  EXPECT_EQ(logged, expected);
}

TEST_F(UnattendedWatchTest, AFailureBoxLeavesTheWatchRunning) {
  engine.failNextNavigate();
  ui().Timer1.deliverTick();
  EXPECT_EQ(eventsWith("--Timer Event--").size(), 1u);
  EXPECT_TRUE(watching());
  check(kK12);
  EXPECT_EQ(simulated.hooks.calls.size(), 1u);
  // Stopped and started again, a navigation that fails at the start keeps the watch too.
  ui().cmdStart.userClick();
  engine.failNextNavigate();
  ui().cmdStart.userClick();
  EXPECT_EQ(eventsWith("--Start Click--").size(), 1u);
  EXPECT_TRUE(watching());
}

TEST(AttendedWatch, StopsAtTheAlertAndAFailureBoxEndsTheWatch) {
  SimHarness h;
  h.load();
  h.startWatch(u"K12");
  h.deliver(kNothing);
  h.engine.failNextNavigate();
  h.ui().Timer1.deliverTick();
  EXPECT_FALSE(h.ui().Timer1.enabled());
  h.ui().cmdStart.userClick();
  h.ui().cmdStart.userClick();
  h.deliver(kK12);
  EXPECT_FALSE(h.state().blnChecking);
  EXPECT_EQ(h.ui().cmdStart.caption(), u"&Start");
}

}  // namespace
}  // namespace bh::test
