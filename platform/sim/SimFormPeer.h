#pragma once
#include "platform/controls/Control.h"
#include "platform/controls/Form.h"
#include "platform/sim/Json.h"
#include "platform/sim/SimEvents.h"

namespace bh::sim {

// Reports the main window's visibility changes and each opening of the About window.
class SimFormPeer final : public ControlPeer {
 public:
  SimFormPeer(Form& form, SimEvents& events, bool isMain)
      : form_(form), events_(events), isMain_(isMain), shown_(form.showCount()) {}
  ~SimFormPeer() override { form_.setPeer(nullptr); }

  void refresh() override {
    if (!form_.loaded()) return;
    if (isMain_) {
      if (form_.visible() != visible_) {
        visible_ = form_.visible();
        events_.emit(R"({"event":"window","visible":)" + JsonBool(visible_) + "}");
      }
    } else if (form_.visible() && form_.showCount() != shown_) {
      shown_ = form_.showCount();
      events_.emit(R"({"event":"about","open":true})");
    }
  }
  bool isMain() const { return isMain_; }

 private:
  Form& form_;
  SimEvents& events_;
  bool isMain_;
  bool visible_ = false;
  int shown_;
};

}  // namespace bh::sim
