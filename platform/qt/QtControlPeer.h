#pragma once
#include "platform/controls/Control.h"

namespace bh {

// A peer that can outlive its control: once the form has unloaded, the widget may
// still deliver a late signal, which must reach nothing.
class QtControlPeer : public ControlPeer {
 public:
  explicit QtControlPeer(Control& control) : control_(&control) { control.setPeer(this); }
  ~QtControlPeer() override { detach(); }
  void detach() {
    if (control_ != nullptr) control_->setPeer(nullptr);
    control_ = nullptr;
    detached();
  }

 protected:
  template <typename T>
  T* model() const {
    return static_cast<T*>(control_);
  }
  virtual void detached() {}

 private:
  Control* control_;
};

}  // namespace bh
