#include "platform/engines/render/SettleRule.h"

namespace bh {

SettleRule::SettleRule(Clock clock, Times times)
    : clock_(std::move(clock)), times_(times), start_(clock_()), lastActive_(start_) {}

void SettleRule::requestStarted(const std::string& id, bool ownHost) {
  const auto [request, added] = requests_.try_emplace(id);
  if (added) {
    request->second.sent = clock_();
    request->second.ownHost = ownHost;
  }
  pageActive();
}

void SettleRule::requestAnswered(const std::string& id) {
  const auto found = requests_.find(id);
  if (found != requests_.end()) found->second.answered = true;
}

void SettleRule::requestEnded(const std::string& id) {
  // An end without a start (a request before we listened) still marks activity.
  requests_.erase(id);
  pageActive();
}

void SettleRule::contentLoaded() {
  contentLoaded_ = true;
  pageActive();
}

void SettleRule::loaded() {
  loaded_ = true;
  pageActive();
}

void SettleRule::pageActive() { lastActive_ = clock_(); }

void SettleRule::timersPolled(std::optional<Ms> nextDue, const std::vector<Interval>& intervals) {
  const Time now = clock_();
  if (nextDue) timerDue_ = now + *nextDue;
  else timerDue_.reset();
  std::map<std::string, Watched> live;
  for (const Interval& interval : intervals) {
    Watched watched;
    const auto known = intervals_.find(interval.id);
    if (known != intervals_.end()) watched = known->second;
    watched.due = now + interval.due;
    watched.pendingRuns += interval.runs;
    live[interval.id] = watched;
  }
  intervals_ = std::move(live);
}

void SettleRule::textRead(bool changed) {
  // A run just before the last read may have made that read's change: both reads count.
  const bool suspect = changed || changedLastRead_;
  for (auto& [id, watched] : intervals_) {
    if (watched.pendingRuns == 0) continue;
    watched.stillRuns = suspect ? 0 : watched.stillRuns + watched.pendingRuns;
    watched.pendingRuns = 0;
  }
  changedLastRead_ = changed;
  if (changed) pageActive();
}

void SettleRule::codeShown() { code_ = true; }

bool SettleRule::requestsHold(Time now) const {
  bool ownInFlight = false;
  for (const auto& [id, request] : requests_)
    if (request.ownHost) ownInFlight = true;
  for (const auto& [id, request] : requests_)
    if (ownInFlight || request.ownHost || request.answered || now - request.sent < times_.stalled)
      return true;
  return false;
}

SettleRule::State SettleRule::state() const {
  if (code_) return State::Code;
  const Time now = clock_();
  const Time capEnd = start_ + times_.cap;
  if (now >= capEnd) return State::Capped;
  if (requestsHold(now)) return State::Waiting;
  // A stalled request holds the load event back; the parsed document then stands for it.
  if (!loaded_ && !(contentLoaded_ && !requests_.empty())) return State::Waiting;
  if (timerDue_ && *timerDue_ < capEnd) return State::Waiting;
  for (const auto& [id, watched] : intervals_)
    if (watched.stillRuns < 2 && watched.due < capEnd) return State::Waiting;
  return now - lastActive_ >= times_.quiet ? State::Settled : State::Waiting;
}

}  // namespace bh
