#pragma once
#include <windows.h>

#include <optional>

#include "platform/controls/Timer.h"

namespace bh {

// A timer of the thread, with no window to own it: its ticks come through the thread's
// message loop, for a program that shows nothing.
class Win32ThreadTimer final : public ControlPeer {
 public:
  Win32ThreadTimer(Timer& timer, std::optional<int> testPeriodMs);
  ~Win32ThreadTimer() override;
  Win32ThreadTimer(const Win32ThreadTimer&) = delete;
  Win32ThreadTimer& operator=(const Win32ThreadTimer&) = delete;
  void refresh() override;

 private:
  static void CALLBACK Ticked(HWND, UINT, UINT_PTR id, DWORD);

  Timer* timer_;
  UINT periodMs_;
  UINT_PTR id_ = 0;
};

}  // namespace bh
