#include "platform/win32/Win32ThreadTimer.h"

#include <map>

namespace bh {

namespace {

// A thread timer's callback gets only its id.
std::map<UINT_PTR, Win32ThreadTimer*>& Running() {
  static std::map<UINT_PTR, Win32ThreadTimer*> running;
  return running;
}

}  // namespace

Win32ThreadTimer::Win32ThreadTimer(Timer& timer, std::optional<int> testPeriodMs)
    : timer_(&timer), periodMs_(static_cast<UINT>(testPeriodMs.value_or(timer.intervalMs()))) {
  timer.setPeer(this);
  refresh();
}

Win32ThreadTimer::~Win32ThreadTimer() {
  if (id_ != 0) {
    KillTimer(nullptr, id_);
    Running().erase(id_);
  }
  if (timer_ != nullptr) timer_->setPeer(nullptr);
}

void Win32ThreadTimer::refresh() {
  // Enabling an enabled timer does not restart its period.
  if (timer_->enabled() && id_ == 0) {
    id_ = SetTimer(nullptr, 0, periodMs_, &Win32ThreadTimer::Ticked);
    if (id_ != 0) Running()[id_] = this;
  }
  if (!timer_->enabled() && id_ != 0) {
    KillTimer(nullptr, id_);
    Running().erase(id_);
    id_ = 0;
  }
}

void CALLBACK Win32ThreadTimer::Ticked(HWND, UINT, UINT_PTR id, DWORD) {
  const auto found = Running().find(id);
  if (found != Running().end()) found->second->timer_->deliverTick();
}

}  // namespace bh
