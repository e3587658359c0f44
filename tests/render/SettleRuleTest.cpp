#include "platform/engines/render/SettleRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using bh::SettleRule;
using State = SettleRule::State;
using std::chrono::milliseconds;

// One step of a render: at ms after the start, an event, then the state the rule gives.
struct Step {
  int ms;
  const char* event;  // start:ID, end:ID, loaded, active, timer:MS, no-timer, code, ask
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
  else if (kind == "end") rule.requestEnded(arg);
  else if (kind == "loaded") rule.loaded();
  else if (kind == "active") rule.pageActive();
  else if (kind == "timer") rule.timersPolled(milliseconds(std::stoi(arg)));
  else if (kind == "no-timer") rule.timersPolled(std::nullopt);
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
      {"a timer due later than 3 s does not hold it",
       {{0, "loaded", State::Waiting},
        {100, "timer:5000", State::Waiting},
        {1000, "ask", State::Settled}}},
      {"a far timer comes within 3 s as time passes",
       {{0, "loaded", State::Waiting},
        {0, "timer:5000", State::Waiting},
        {1000, "ask", State::Settled},
        {2000, "ask", State::Waiting}}},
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
  rule.loaded();
  now += milliseconds(300);
  EXPECT_EQ(rule.state(), State::Settled);
  rule.requestStarted("a");
  now += milliseconds(5000);
  EXPECT_EQ(rule.state(), State::Capped);
}

}  // namespace
