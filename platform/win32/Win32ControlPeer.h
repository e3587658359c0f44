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

  HWND window_;

 private:
  Control* control_;
};

}  // namespace bh
