#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace bh {

// When a render has seen enough: at the first code shown; otherwise once the page is
// loaded, nothing is in flight, no page timer is due soon and the page has been quiet a
// while; at the latest at the cap, when the text as it stands is judged. Fed by events,
// asked after each; the clock is injected so that the rule can be tested without waiting.
class SettleRule {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  using Ms = std::chrono::milliseconds;
  struct Times {
    Ms cap{20000};
    Ms quiet{1000};
    Ms timerHorizon{3000};  // a timer due within this holds the page open
  };
  enum class State { Waiting, Code, Settled, Capped };

  explicit SettleRule(Clock clock) : SettleRule(std::move(clock), Times{}) {}
  SettleRule(Clock clock, Times times);

  // A request's start and end; a redirect keeps its id, so it is counted once.
  void requestStarted(const std::string& id);
  void requestEnded(const std::string& id);
  void loaded();
  // A page timer ran, or the page was scrolled: what it starts comes after.
  void pageActive();
  // The earliest pending timer of the page, as a poll found it: due in this long (0 when
  // overdue), or none.
  void timersPolled(std::optional<Ms> nextDue);
  void codeShown();

  State state() const;
  int inFlight() const { return static_cast<int>(inFlight_.size()); }

 private:
  using Time = std::chrono::steady_clock::time_point;

  Clock clock_;
  Times times_;
  Time start_, lastActive_;
  std::optional<Time> timerDue_;
  std::set<std::string> inFlight_;
  bool loaded_ = false;
  bool code_ = false;
};

}  // namespace bh
