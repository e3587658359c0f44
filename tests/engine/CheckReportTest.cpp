#include <gtest/gtest.h>

#include <sstream>

#include "app/check/CheckCommand.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimPageEngine.h"

namespace {

using bh::Text;
using namespace std::string_literals;

// The whole report, dated by a clock and a regional format the test sets.
TEST(CheckReport, NoAlertLinesCarryTheDateOfTheClockGiven) {
  struct Case {
    bh::LocalTime now;
    std::optional<Text> interval;
    std::string out;
  } cases[] = {
      {{2001, 6, 14, 15, 45, 12},
       u"5 minutes",
       "Successful...\nNo Alerts 6/14/2001 3:45:12 PM\nNext Check in 5 minutes\n"},
      {{2001, 6, 14, 9, 5, 7}, std::nullopt, "Successful...\nNo Alerts 6/14/2001 9:05:07 AM\n"},
      // At exactly midnight the date stands alone.
      {{2024, 12, 31, 0, 0, 0}, std::nullopt, "Successful...\nNo Alerts 12/31/2024\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    bh::sim::SimEvents events([](const std::string&) {});
    bh::sim::SimPageEngine engine(events);
    engine.setNextPage(bh::sim::SimPageEngine::PageKind::Html,
                       u"Rotating Outages Information\nA1\tB2");
    engine.Navigate(u"http://127.0.0.1/", bh::PageEngine::kNavNoHistory);
    engine.complete();
    bh::sim::SimClock clock;
    clock.set(c.now);
    bh::sim::UsRegionalFormat regional;
    bh::check::CheckOptions options;
    options.interval = c.interval;
    options.codes = {Text(u"C3"), std::nullopt};
    std::ostringstream out, err;
    EXPECT_EQ(bh::check::Report(options, engine, clock, regional, out, err), bh::check::kNoCode);
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str(), "");
  }
}

// The page's text reaches a terminal: none of its controls may act there.
TEST(CheckReport, TextPrintsNoControlCharacter) {
  struct Case {
    Text page;
    std::string out;
  } cases[] = {
      // Clear the screen, then the clipboard written (OSC 52, ended by BEL and by ST).
      {u"A1\x1b[2J\x1b]52;c;ZXZpbA==\x07"
       u"B2"s,
       "A1\uFFFD[2J\uFFFD]52;c;ZXZpbA==\uFFFDB2\n"},
      {u"\x1b]52;c;eA==\x1b\\"s, "\uFFFD]52;c;eA==\uFFFD\\\n"},
      // C1 controls are commands too (CSI as one character), and DEL; NBSP is text.
      {u"x\x9b"
       u"2Jy\x7fz\x9f\xa0"s,
       "x\uFFFD2Jy\uFFFDz\uFFFD\u00A0\n"},
      {u"a\rb\bc\0d"s, "a\uFFFDb\uFFFDc\uFFFDd\n"},
      {u"Rotating\tOutages\nK12 \u00e9"s, "Rotating\tOutages\nK12 \u00E9\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    bh::sim::SimEvents events([](const std::string&) {});
    bh::sim::SimPageEngine engine(events);
    engine.setNextPage(bh::sim::SimPageEngine::PageKind::Html, c.page);
    engine.Navigate(u"http://127.0.0.1/", bh::PageEngine::kNavNoHistory);
    engine.complete();
    bh::sim::SimClock clock;
    bh::sim::UsRegionalFormat regional;
    bh::check::CheckOptions options;
    options.text = true;
    std::ostringstream out, err;
    EXPECT_EQ(bh::check::Report(options, engine, clock, regional, out, err), bh::check::kNoCode);
    EXPECT_EQ(out.str(), c.out);
  }
}

}  // namespace
