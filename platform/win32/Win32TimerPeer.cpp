#include "platform/win32/Win32TimerPeer.h"

namespace bh {

Win32TimerPeer::Win32TimerPeer(Timer& timer, HWND owner, UINT_PTR id,
                               std::optional<int> testPeriodMs)
    : Win32ControlPeer(timer, owner),
      id_(id),
      periodMs_(static_cast<UINT>(testPeriodMs.value_or(timer.intervalMs()))) {
  refresh();
}

void Win32TimerPeer::refresh() {
  const auto* timer = model<Timer>();
  if (timer == nullptr) return;
  // Enabling an enabled timer does not restart its period.
  if (timer->enabled() && !running_) running_ = SetTimer(window_, id_, periodMs_, nullptr) != 0;
  if (!timer->enabled() && running_) {
    KillTimer(window_, id_);
    running_ = false;
  }
}

void Win32TimerPeer::tick() {
  if (auto* timer = model<Timer>()) timer->deliverTick();
}

void Win32TimerPeer::detached() {
  if (running_) KillTimer(window_, id_);
  running_ = false;
}

}  // namespace bh
