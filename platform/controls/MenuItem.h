/*
 * Keeps a menu entry's caption and check mark, calling changed() after every write, even one that
 * stores the same value.
 */
#pragma once
#include <functional>

#include "platform/controls/Control.h"
#include "platform/Text.h"

namespace bh {

// A menu title, an item or a separator ("-").
class MenuItem final : public Control {
 public:
  MenuItem(std::string name, Text caption, bool checked = false)
      : Control(std::move(name)), caption_(std::move(caption)), checked_(checked) {}

  const Text& caption() const { return caption_; }
  void setCaption(Text caption) {
    caption_ = std::move(caption);
    changed();
  }
  bool checked() const { return checked_; }
  void setChecked(bool checked) {
    checked_ = checked;
    changed();
  }
  // A click leaves checked_ as it is; a handler that wants the mark flipped has to call
  // setChecked.
  void userClick() {
    if (enabled() && Click) Click();
  }

  std::function<void()> Click;

 private:
  Text caption_;
  bool checked_;
};

}  // namespace bh
