#pragma once
#include <cstdint>
#include <functional>

#include "platform/controls/Control.h"
#include "platform/Text.h"

namespace bh {

// The icon in the notification area, present for the life of the main window.
class TrayIcon final : public Control {
 public:
  TrayIcon(std::string name, Text tip) : Control(std::move(name)), tip_(std::move(tip)) {}

  const Text& tip() const { return tip_; }
  void setTip(Text tip) {
    tip_ = std::move(tip);
    changed();
  }

  // A mouse action of the user on the icon. The two arguments carry the backend's
  // button and action codes; the program reads neither.
  void deliverIconEvent(int32_t button, int32_t action) {
    if (IconEvent) IconEvent(button, action);
  }

  std::function<void(int32_t, int32_t)> IconEvent;

 private:
  Text tip_;
};

}  // namespace bh
