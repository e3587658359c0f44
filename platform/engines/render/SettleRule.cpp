#include "platform/engines/render/SettleRule.h"

namespace bh {

SettleRule::SettleRule(Clock clock, Times times)
    : clock_(std::move(clock)), times_(times), start_(clock_()), lastActive_(start_) {}

void SettleRule::requestStarted(const std::string& id) {
  inFlight_.insert(id);
  pageActive();
}

void SettleRule::requestEnded(const std::string& id) {
  // An end without a start (a request before we listened) still marks activity.
  inFlight_.erase(id);
  pageActive();
}

void SettleRule::loaded() {
  loaded_ = true;
  pageActive();
}

void SettleRule::pageActive() { lastActive_ = clock_(); }

void SettleRule::timersPolled(std::optional<Ms> nextDue) {
  if (nextDue) timerDue_ = clock_() + *nextDue;
  else timerDue_.reset();
}

void SettleRule::codeShown() { code_ = true; }

SettleRule::State SettleRule::state() const {
  if (code_) return State::Code;
  const Time now = clock_();
  if (now - start_ >= times_.cap) return State::Capped;
  if (!loaded_ || !inFlight_.empty()) return State::Waiting;
  if (timerDue_ && *timerDue_ - now <= times_.timerHorizon) return State::Waiting;
  return now - lastActive_ >= times_.quiet ? State::Settled : State::Waiting;
}

}  // namespace bh
