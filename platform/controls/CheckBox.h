#pragma once
#include <cstdint>
#include <functional>

#include "platform/controls/Control.h"
#include "platform/Text.h"

namespace bh {

class CheckBox final : public Control {
 public:
  static constexpr int16_t kUnchecked = 0;
  static constexpr int16_t kChecked = 1;

  CheckBox(std::string name, Text caption)
      : Control(std::move(name)), caption_(std::move(caption)) {}

  const Text& caption() const { return caption_; }
  int16_t value() const { return value_; }
  // A change of value, from code or by the user, runs the click handler.
  void setValue(int16_t value) {
    if (value == value_) return;
    value_ = value;
    changed();
    if (Click) Click();
  }
  // The user's click toggles the box; a disabled box receives none.
  void userClick() {
    if (enabled()) setValue(value_ == kChecked ? kUnchecked : kChecked);
  }

  std::function<void()> Click;

 private:
  Text caption_;
  int16_t value_ = kUnchecked;
};

}  // namespace bh
