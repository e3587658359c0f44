#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/controls/Control.h"
#include "platform/Text.h"
#include "platform/WindowHandle.h"

namespace bh {

// A top-level window: its visibility, its close request and the controls it holds,
// which a backend finds by their design names.
class Form final : public Control {
 public:
  Form(std::string name, Text caption) : Control(std::move(name)), caption_(std::move(caption)) {}

  const Text& caption() const { return caption_; }

  bool visible() const { return visible_; }
  void setVisible(bool visible) {
    if (visible_ == visible || !loaded_) return;
    visible_ = visible;
    changed();
  }

  // The user brought the window back through the window manager, not through the
  // program: the backend reports it, and UserShown tells the logic.
  void userRestored() {
    if (visible_ || !loaded_) return;
    visible_ = true;
    changed();
    if (UserShown) UserShown();
  }

  // Shows the window and brings it to the front, also when it is already visible.
  void Show() {
    if (!loaded_) return;
    visible_ = true;
    ++showCount_;
    changed();
  }
  // How many times Show was asked for, so a peer can tell a new request from a refresh.
  int showCount() const { return showCount_; }

  bool loaded() const { return loaded_; }
  // A request to close, from the close box or from code: the handler may refuse it by
  // setting the cancel flag; otherwise the window unloads.
  void requestClose() {
    if (!loaded_) return;
    int16_t cancel = 0;
    if (QueryUnload) QueryUnload(cancel);
    if (cancel != 0 || !loaded_) return;
    loaded_ = false;
    visible_ = false;
    changed();
    if (Unloaded) Unloaded();
  }

  // The native handle, set by the backend; 0 while there is none.
  WindowHandle handle() const { return handle_; }
  void setHandle(WindowHandle handle) { handle_ = handle; }

  void add(Control& control) { controls_.push_back(&control); }
  const std::vector<Control*>& controls() const { return controls_; }
  Control* find(const std::string& name) const {
    for (Control* c : controls_)
      if (c->name() == name) return c;
    return nullptr;
  }

  std::function<void(int16_t& cancel)> QueryUnload;
  std::function<void()> Unloaded;
  std::function<void()> UserShown;

 private:
  Text caption_;
  bool visible_ = false;
  bool loaded_ = true;
  int showCount_ = 0;
  WindowHandle handle_ = 0;
  std::vector<Control*> controls_;
};

}  // namespace bh
