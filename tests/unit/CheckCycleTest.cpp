/*
 * Tests the watch itself: start and stop, the count of timer ticks between checks, and what
 * happens when a load is slow or fails. Nothing waits for real time, as the tests deliver ticks by
 * hand, each standing for 30 seconds. A due check sends a "navigate" event if the engine is idle,
 * so engine.complete() must end the pending load before ticks can lead to a new request.
 */
#include <gtest/gtest.h>

#include "tests/support/SimHarness.h"

namespace bh::test {
namespace {

class CheckCycleTest : public ::testing::Test, public SimHarness {
 protected:
  void SetUp() override { load(); }
  // Counts from the last takeEvents(), so a test can look at one stretch of the watch.
  int navigations() const { return static_cast<int>(eventsWith("\"navigate\"").size()); }
};

// Five minutes are ten ticks: nine bring no request, the tenth brings one and sets the count back
// to 0.
TEST_F(CheckCycleTest, StartEmptiesTheLogRequestsAtOnceAndCountsTicksToTheInterval) {
  ui().mnuInt(2).userClick();  // 5 minutes
  startWatch();
  EXPECT_EQ(logLines(),
            (std::vector<std::u16string>{u"Started Checking...", u"Accessing HLU Website..."}));
  EXPECT_EQ(state().intStatusCount, 2);
  EXPECT_TRUE(state().blnChecking);
  EXPECT_TRUE(ui().Timer1.enabled());
  EXPECT_EQ(ui().cmdStart.caption(), u"&Stop");
  EXPECT_EQ(ui().cmdStart.backColor(), 255u);
  EXPECT_EQ(navigations(), 1);
  engine.complete();
  for (int tick = 1; tick <= 9; ++tick) ui().Timer1.deliverTick();
  EXPECT_EQ(navigations(), 1);
  ui().Timer1.deliverTick();
  EXPECT_EQ(navigations(), 2);
  EXPECT_EQ(state().intTicks, 0);
}

// The interval is written straight into the state to reach texts the menu cannot give. A text that
// matches no entry makes a check due at every tick.
TEST_F(CheckCycleTest, TicksPerCheckFollowTheIntervalTable) {
  struct Case {
    std::u16string interval;
    int ticksToFirstDue;
  };
  for (const auto& c : std::vector<Case>{{u"30 seconds", 1},
                                         {u"1 minute", 2},
                                         {u"10 minutes", 20},
                                         {u"30 minutes", 60},
                                         {u"45 minutes", 1},  // an edited file: every tick
                                         {u"5 Minutes", 1},   // other capitals: no match
                                         {u"", 1}}) {
    state().strInterval = c.interval;
    state().intTicks = 0;
    ui().Timer1.setEnabled(true);
    // Ends the load left by the previous row; a busy engine would log a retry instead of
    // navigating.
    engine.complete();
    takeEvents();
    int ticks = 0;
    // The limit ends the loop if no check ever comes due; the longest interval here needs 60
    // ticks.
    while (navigations() == 0 && ticks < 100) {
      ui().Timer1.deliverTick();
      ++ticks;
    }
    EXPECT_EQ(ticks, c.ticksToFirstDue) << ToUtf8(c.interval);
  }
}

// The interval at start-up is one tick long, so both ticks find a check due and log one line each.
TEST_F(CheckCycleTest, BusyEngineAtADueCheckLogsStillTryingAndRequestsNothing) {
  startWatch();  // the first load stays pending
  takeEvents();
  ui().Timer1.deliverTick();
  ui().Timer1.deliverTick();
  EXPECT_EQ(navigations(), 0);
  EXPECT_EQ(logCount(u"Still trying..."), 2);
}

// After 50 of 60 ticks, choosing the same interval again sets the count to 0. The next check then
// takes 60 more ticks, where an unchanged count would need 10.
TEST_F(CheckCycleTest, ChoosingAnIntervalRestartsTheCountAndLogsIt) {
  ui().mnuInt(4).userClick();
  startWatch();
  engine.complete();
  for (int i = 0; i < 50; ++i) ui().Timer1.deliverTick();  // 25 minutes into the wait
  takeEvents();
  ui().mnuInt(4).userClick();
  EXPECT_EQ(state().intTicks, 0);
  EXPECT_EQ(logLines().back(), u"Check interval now 30 minutes");
  EXPECT_EQ((std::vector<bool>{ui().mnuInt(0).checked(), ui().mnuInt(4).checked()}),
            (std::vector<bool>{false, true}));
  for (int i = 0; i < 59; ++i) ui().Timer1.deliverTick();
  EXPECT_EQ(navigations(), 0);
  ui().Timer1.deliverTick();
  EXPECT_EQ(navigations(), 1);
}

// With no watch running the choice is logged but sends no request and not even a stop.
TEST_F(CheckCycleTest, IntervalChoiceWhileIdleStartsNothing) {
  takeEvents();
  ui().mnuInt(1).userClick();
  EXPECT_EQ(logLines(), std::vector<std::u16string>{u"Check interval now 1 minute"});
  EXPECT_FALSE(ui().Timer1.enabled());
  EXPECT_TRUE(events.empty());
}

TEST_F(CheckCycleTest, EveryKeystrokeInTheUrlSavesAndStops) {
  ui().txtURL.setText(u"");
  takeEvents();
  // Taken after the box is cleared, since clearing it may already have logged a stop.
  const int before = logCount(u"Stopped Checking...");
  typeInto(ui().txtURL, u"http://a.example/xyz");  // 20 characters
  EXPECT_EQ(logCount(u"Stopped Checking..."), before + 20);
  EXPECT_EQ(static_cast<int>(eventsWith("\"stop\"").size()), 20);
  // Twenty characters, two quotes and the CR make 23.
  EXPECT_EQ(folder.read("Settings.ini").substr(0, 23), "\"http://a.example/xyz\"\r");
}

TEST_F(CheckCycleTest, EditingTheUrlStopsARunningWatch) {
  startWatch();
  ui().txtURL.userReplaceText(u"http://other.example/", 5);
  EXPECT_FALSE(state().blnChecking);
  EXPECT_FALSE(ui().Timer1.enabled());
  EXPECT_EQ(ui().cmdStart.caption(), u"&Start");
  EXPECT_EQ(ui().cmdStart.backColor(), 65280u);
  EXPECT_EQ(logLines().back(), u"Stopped Checking...");
}

// The engine reports a completion when the start stops it. Judging the page then would add to the
// log, so exactly the two start lines must be there.
TEST_F(CheckCycleTest, DownloadEndingDuringStartIsNotJudged) {
  engine.setStopRaisesComplete(true);
  engine.setNextPage(sim::SimPageEngine::PageKind::Html, u"nothing here");
  startWatch();
  EXPECT_EQ(logLines(),
            (std::vector<std::u16string>{u"Started Checking...", u"Accessing HLU Website..."}));
}

// After the failure the timer and the watch are off, yet the button still reads Stop. The next
// click therefore logs a stop and brings back the Start caption rather than starting a watch.
TEST_F(CheckCycleTest, NavigateFailingAtStartHaltsWithTheStartClickBox) {
  engine.failNextNavigate();
  startWatch();
  const auto boxes = eventsWith("\"msgbox\"");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find(R"("text":"--Start Click--\r\n-2147467259 - Unspecified error")"),
            std::string::npos);
  EXPECT_NE(boxes[0].find(R"("title":"Brownhorn","buttons":"ok","icon":"none")"),
            std::string::npos);
  EXPECT_EQ(logLines(),
            (std::vector<std::u16string>{u"Started Checking...", u"Accessing HLU Website..."}));
  EXPECT_EQ(ui().cmdStart.caption(), u"&Stop");
  EXPECT_EQ(ui().cmdStart.backColor(), 255u);
  EXPECT_FALSE(ui().Timer1.enabled());
  EXPECT_FALSE(state().blnChecking);
  ui().cmdStart.userClick();
  EXPECT_EQ(logLines().back(), u"Stopped Checking...");
  EXPECT_EQ(ui().cmdStart.caption(), u"&Start");
}

TEST_F(CheckCycleTest, NavigateFailingAtADueCheckHaltsWithTheTimerBox) {
  startWatch();
  engine.complete();
  // Armed after the first load has ended, so the start succeeds and the failure meets the timer's
  // request.
  engine.failNextNavigate();
  ui().Timer1.deliverTick();
  EXPECT_EQ(eventsWith("--Timer Event--").size(), 1u);
  EXPECT_FALSE(ui().Timer1.enabled());
  EXPECT_EQ(ui().cmdStart.caption(), u"&Stop");
  takeEvents();
  // A late tick after the halt must cause nothing, neither a request nor a second box.
  ui().Timer1.deliverTick();
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace bh::test
