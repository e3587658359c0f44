#pragma once
#include "platform/controls/Form.h"
#include "platform/controls/FormDesign.h"

namespace bh {

class QtFormWindow;

// The window's menu bar from the design's menus, with a peer on each menu control.
class QtMenuBuilder final {
 public:
  QtMenuBuilder(QtFormWindow& window, Form& form, const FormDesign& design)
      : window_(window), form_(form), design_(design) {}
  void build();

 private:
  QtFormWindow& window_;
  Form& form_;
  const FormDesign& design_;
};

}  // namespace bh
