#pragma once
#include <cstdint>
#include <functional>

#include "platform/controls/Control.h"
#include "platform/Text.h"

namespace bh {

class CommandButton final : public Control {
 public:
  CommandButton(std::string name, Text caption, uint32_t backColor)
      : Control(std::move(name)), caption_(std::move(caption)), backColor_(backColor) {}

  const Text& caption() const { return caption_; }
  void setCaption(Text caption) {
    caption_ = std::move(caption);
    changed();
  }
  // 0x00BBGGRR.
  uint32_t backColor() const { return backColor_; }
  void setBackColor(uint32_t color) {
    backColor_ = color;
    changed();
  }

  // The user's click or access key; a disabled button receives none.
  void userClick() {
    if (enabled() && Click) Click();
  }

  std::function<void()> Click;

 private:
  Text caption_;
  uint32_t backColor_;
};

}  // namespace bh
