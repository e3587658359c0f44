#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bh {

// When a render has seen enough: at the first code shown; otherwise once the page is
// loaded, nothing of it is in flight, no page timeout is due before the cap, no interval
// still changes the text and the text has been still a while; at the latest at the cap,
// when the text as it stands is judged. Fed by events, asked after each; the clock is
// injected so that the rule can be tested without waiting.
class SettleRule {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  using Ms = std::chrono::milliseconds;
  struct Times {
    Ms cap{20000};
    Ms quiet{1000};
    // A request to another host that has had no answer this long no longer holds the page:
    // a blocked tracker or a dropping resolver must not cost every check the cap.
    Ms stalled{3000};
  };
  // A live interval of the page, as a poll found it.
  struct Interval {
    std::string id;
    Ms due;    // its next run, from now (0 when overdue)
    int runs;  // since the last poll
  };
  enum class State { Waiting, Code, Settled, Capped };

  explicit SettleRule(Clock clock) : SettleRule(std::move(clock), Times{}) {}
  SettleRule(Clock clock, Times times);

  // A request's start and end; a redirect keeps its id, so it is counted once. ownHost: to
  // the host of the page itself.
  void requestStarted(const std::string& id, bool ownHost = true);
  // A response or some of its body came.
  void requestAnswered(const std::string& id);
  void requestEnded(const std::string& id);
  // The document is parsed; its load event may still wait for stalled requests.
  void contentLoaded();
  void loaded();
  // A page timeout ran, or the page was scrolled: what it starts comes after.
  void pageActive();
  // The earliest pending timeout of the page, due in this long (0 when overdue), or none;
  // and every live interval. The text is read after each poll of the timers.
  void timersPolled(std::optional<Ms> nextDue, const std::vector<Interval>& intervals = {});
  void textRead(bool changed);
  void codeShown();

  State state() const;
  int inFlight() const { return static_cast<int>(requests_.size()); }

 private:
  using Time = std::chrono::steady_clock::time_point;
  struct Request {
    Time sent;
    bool ownHost = true;
    bool answered = false;
  };
  struct Watched {
    Time due;
    int pendingRuns = 0;  // reported, not yet set against a text read
    int stillRuns = 0;    // runs in a row that changed nothing
  };

  bool requestsHold(Time now) const;

  Clock clock_;
  Times times_;
  Time start_, lastActive_;
  std::optional<Time> timerDue_;
  std::map<std::string, Request> requests_;
  std::map<std::string, Watched> intervals_;
  bool changedLastRead_ = false;
  bool contentLoaded_ = false;
  bool loaded_ = false;
  bool code_ = false;
};

}  // namespace bh
