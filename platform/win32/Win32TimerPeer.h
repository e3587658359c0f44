#pragma once
#include <optional>

#include "platform/controls/Timer.h"
#include "platform/win32/Win32ControlPeer.h"

namespace bh {

// A window timer for the Timer control; its ticks come as WM_TIMER to the form's window.
class Win32TimerPeer final : public Win32ControlPeer {
 public:
  Win32TimerPeer(Timer& timer, HWND owner, UINT_PTR id, std::optional<int> testPeriodMs);
  void refresh() override;
  void tick();

 private:
  void detached() override;

  UINT_PTR id_;
  UINT periodMs_;
  bool running_ = false;
};

}  // namespace bh
