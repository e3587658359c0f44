#pragma once
#include <windows.h>

#include "platform/controls/Control.h"

namespace bh {

// A peer that can outlive its control: once the form has unloaded, a late message of
// its window must reach nothing.
class Win32ControlPeer : public ControlPeer {
 public:
  Win32ControlPeer(Control& control, HWND window) : window_(window), control_(&control) {
    control.setPeer(this);
  }
  ~Win32ControlPeer() override { detach(); }
  Win32ControlPeer(const Win32ControlPeer&) = delete;
  Win32ControlPeer& operator=(const Win32ControlPeer&) = delete;

  void detach() {
    if (control_ == nullptr) return;
    control_->setPeer(nullptr);
    control_ = nullptr;
    detached();
  }
  HWND window() const { return window_; }

  // A WM_COMMAND notification of the control, or the choice of a menu item.
  virtual void command(WORD) {}
  // WM_DRAWITEM of an owner-drawn control; false when the peer draws nothing.
  virtual bool draw(const DRAWITEMSTRUCT&) { return false; }

 protected:
  template <typename T>
  T* model() const {
    return static_cast<T*>(control_);
  }
  virtual void detached() {}
  // A control disabled while it has the focus would leave the keyboard nowhere: the
  // focus moves on to the next control first.
  void enable(bool enabled) {
    if (!enabled && GetFocus() == window_) {
      HWND top = GetAncestor(window_, GA_ROOT);
      if (HWND next = GetNextDlgTabItem(top, window_, FALSE); next != nullptr && next != window_)
        SetFocus(next);
    }
    EnableWindow(window_, enabled);
  }

  HWND window_;

 private:
  Control* control_;
};

}  // namespace bh
