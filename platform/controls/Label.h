/*
 * Keeps a caption fixed at construction and passes a user's click to the Click handler, if one is
 * set and the label is enabled.
 */
#pragma once
#include <functional>

#include "platform/controls/Control.h"
#include "platform/Text.h"

namespace bh {

class Label final : public Control {
 public:
  Label(std::string name, Text caption) : Control(std::move(name)), caption_(std::move(caption)) {}

  const Text& caption() const { return caption_; }
  void userClick() {
    if (enabled() && Click) Click();
  }

  std::function<void()> Click;

 private:
  Text caption_;
};

}  // namespace bh
