#include "platform/engines/render/SettleRule.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using bh::SettleRule;
using State = SettleRule::State;
using std::chrono::milliseconds;

// One step of a render: at ms after the start, an event, then the state the rule gives.
struct Step {
  int ms;
  // start:ID (to the page's host), away:ID (to another), answer:ID, end:ID, parsed, loaded,
  // active, timer:MS, no-timer, intervals:ID@DUE/RUNS,..., text:changed, text:same, code, ask
  const char* event;
  State expected;
};

struct Case {
  const char* name;
  std::vector<Step> steps;
};

void Feed(SettleRule& rule, const std::string& event) {
  const auto colon = event.find(':');
  const std::string kind = event.substr(0, colon);
  const std::string arg = colon == std::string::npos ? "" : event.substr(colon + 1);
  if (kind == "start") rule.requestStarted(arg);
  else if (kind == "away") rule.requestStarted(arg, false);
  else if (kind == "answer") rule.requestAnswered(arg);
  else if (kind == "end") rule.requestEnded(arg);
  else if (kind == "parsed") rule.contentLoaded();
  else if (kind == "loaded") rule.loaded();
  else if (kind == "active") rule.pageActive();
  else if (kind == "timer") rule.timersPolled(milliseconds(std::stoi(arg)));
  else if (kind == "no-timer") rule.timersPolled(std::nullopt);
  else if (kind == "intervals") {
    std::vector<SettleRule::Interval> intervals;
    std::stringstream list(arg);
    std::string item;
    while (std::getline(list, item, ','))
      intervals.push_back({item.substr(0, item.find('@')),
                           milliseconds(std::stoi(item.substr(item.find('@') + 1))),
                           std::stoi(item.substr(item.find('/') + 1))});
    rule.timersPolled(std::nullopt, intervals);
  } else if (kind == "text") rule.textRead(arg == "changed");
  else if (kind == "code") rule.codeShown();
  else ASSERT_EQ(kind, "ask");
}

TEST(SettleRuleTest, EachSequenceOfEventsSettlesWhenTheRuleSays) {
  const Case cases[] = {
      {"a page without requests settles 1 s after its load",
       {{100, "loaded", State::Waiting},
        {1099, "ask", State::Waiting},
        {1100, "ask", State::Settled}}},
      {"nothing settles before the load",
       {{5000, "ask", State::Waiting},
        {5000, "loaded", State::Waiting},
        {6000, "ask", State::Settled}}},
      {"a request in flight holds the page; its end restarts the quiet",
       {{0, "start:a", State::Waiting},
        {100, "loaded", State::Waiting},
        {3000, "ask", State::Waiting},
        {3000, "end:a", State::Waiting},
        {3999, "ask", State::Waiting},
        {4000, "ask", State::Settled}}},
      {"a redirect keeps its id: one end is enough",
       {{0, "start:a", State::Waiting},
        {10, "start:a", State::Waiting},
        {20, "loaded", State::Waiting},
        {30, "end:a", State::Waiting},
        {1030, "ask", State::Settled}}},
      {"an end never started still restarts the quiet",
       {{0, "loaded", State::Waiting},
        {900, "end:x", State::Waiting},
        {1500, "ask", State::Waiting},
        {1900, "ask", State::Settled}}},
      {"a timer due within 3 s holds the page until it has run",
       {{0, "loaded", State::Waiting},
        {100, "timer:1500", State::Waiting},
        {1500, "ask", State::Waiting},
        {1600, "active", State::Waiting},
        {1600, "no-timer", State::Waiting},
        {2599, "ask", State::Waiting},
        {2600, "ask", State::Settled}}},
      {"an overdue timer holds the page as long as it is pending",
       {{0, "loaded", State::Waiting},
        {100, "timer:0", State::Waiting},
        {5000, "ask", State::Waiting},
        {5000, "timer:0", State::Waiting},
        {5100, "no-timer", State::Settled}}},
      // A list written by a timer 6 s after the load, or a fetch retried 5 s after it failed.
      {"a timeout due before the cap holds the page until it has run",
       {{0, "loaded", State::Waiting},
        {100, "timer:5900", State::Waiting},
        {2000, "ask", State::Waiting},
        {5999, "ask", State::Waiting},
        {6000, "active", State::Waiting},
        {6000, "no-timer", State::Waiting},
        {7000, "ask", State::Settled}}},
      {"a timeout due after the cap does not hold it",
       {{0, "loaded", State::Waiting},
        {100, "timer:19901", State::Waiting},
        {1000, "ask", State::Settled}}},
      {"a request to another host unanswered for 3 s stops holding the page, its load too",
       {{0, "away:font", State::Waiting},
        {0, "away:tracker", State::Waiting},
        {200, "parsed", State::Waiting},
        {2999, "ask", State::Waiting},
        {3000, "ask", State::Settled}}},
      {"an answered request to another host holds the page like its own",
       {{0, "away:api", State::Waiting},
        {500, "answer:api", State::Waiting},
        {600, "parsed", State::Waiting},
        {8000, "ask", State::Waiting},
        {8000, "end:api", State::Waiting},
        {9000, "ask", State::Waiting},
        {9000, "loaded", State::Waiting},
        {10000, "ask", State::Settled}}},
      {"nothing stalls while the page's own host has not answered everything",
       {{0, "start:list", State::Waiting},
        {0, "away:tracker", State::Waiting},
        {100, "parsed", State::Waiting},
        {6000, "ask", State::Waiting},
        {6000, "end:list", State::Waiting},
        {7000, "ask", State::Settled}}},
      {"a parsed document without its load event does not settle",
       {{0, "parsed", State::Waiting}, {5000, "ask", State::Waiting}}},
      {"a change of the text restarts the quiet",
       {{0, "loaded", State::Waiting},
        {900, "text:changed", State::Waiting},
        {1500, "text:same", State::Waiting},
        {1900, "text:same", State::Settled}}},
      // A carousel or a clock: an interval that changes the text at each run.
      {"an interval holds the page until two runs in a row changed nothing",
       {{0, "loaded", State::Waiting},
        {0, "intervals:c@2000/0", State::Waiting},
        {1500, "text:same", State::Waiting},
        {2000, "intervals:c@2000/1", State::Waiting},
        {2000, "text:changed", State::Waiting},
        {4000, "intervals:c@2000/1", State::Waiting},
        {4000, "text:changed", State::Waiting},
        // The run after a changed read may have made that change.
        {6000, "intervals:c@2000/1", State::Waiting},
        {6000, "text:same", State::Waiting},
        {8000, "intervals:c@2000/1", State::Waiting},
        {8000, "text:same", State::Waiting},
        {10000, "intervals:c@2000/1", State::Waiting},
        {10000, "text:same", State::Settled}}},
      {"a clock that changes the text every second holds the page to the cap",
       {{0, "loaded", State::Waiting},
        {1000, "intervals:clock@1000/1", State::Waiting},
        {1000, "text:changed", State::Waiting},
        {2000, "intervals:clock@1000/1", State::Waiting},
        {2000, "text:changed", State::Waiting},
        {3000, "intervals:clock@1000/1", State::Waiting},
        {3000, "text:changed", State::Waiting},
        {3999, "ask", State::Waiting},
        {20000, "ask", State::Capped}}},
      {"an interval that has not run yet holds the page; cleared, it does not",
       {{0, "loaded", State::Waiting},
        {0, "intervals:a@5000/0,b@1000/0", State::Waiting},
        {1500, "intervals:a@3500/0", State::Waiting},
        {1500, "intervals:", State::Settled}}},
      {"an interval due after the cap does not hold the page",
       {{0, "loaded", State::Waiting},
        {0, "intervals:beat@30000/0", State::Waiting},
        {1000, "ask", State::Settled}}},
      {"a code ends the render at once, loaded or not",
       {{0, "start:a", State::Waiting}, {300, "code", State::Code}}},
      {"the cap ends it, whatever is in flight",
       {{0, "start:a", State::Waiting},
        {19999, "ask", State::Waiting},
        {20000, "ask", State::Capped}}},
      {"a code at the cap is still a code", {{20000, "code", State::Code}}},
      {"a page that keeps requesting never settles before the cap",
       {{0, "loaded", State::Waiting},
        {900, "start:1", State::Waiting},
        {1800, "end:1", State::Waiting},
        {2700, "start:2", State::Waiting},
        {3600, "end:2", State::Waiting},
        {4599, "ask", State::Waiting},
        {4600, "ask", State::Settled}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto now = std::chrono::steady_clock::time_point{};
    SettleRule rule([&now] { return now; });
    for (const Step& step : c.steps) {
      SCOPED_TRACE(std::to_string(step.ms) + " ms: " + step.event);
      now = std::chrono::steady_clock::time_point{} + milliseconds(step.ms);
      Feed(rule, step.event);
      EXPECT_EQ(rule.state(), step.expected);
    }
  }
}

TEST(SettleRuleTest, TimesComeFromTheRender) {
  auto now = std::chrono::steady_clock::time_point{};
  SettleRule rule([&now] { return now; },
                  {milliseconds(5000), milliseconds(300), milliseconds(3000)});
  rule.requestStarted("tracker", false);
  now += milliseconds(3000);
  EXPECT_EQ(rule.state(), State::Waiting);  // not loaded
  rule.loaded();
  now += milliseconds(300);
  EXPECT_EQ(rule.state(), State::Settled);
  rule.requestStarted("a");
  now += milliseconds(2000);
  EXPECT_EQ(rule.state(), State::Capped);
}

}  // namespace
