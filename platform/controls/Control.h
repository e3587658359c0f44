#pragma once
// The toolkit's controls as the window logic sees them. Each keeps its own state and
// applies the toolkit's rules once, for every handler: a write that changes a text or
// a value runs the change or click handler nested, to completion, before it returns;
// an identical write raises nothing; a disabled control receives no user input.
// A backend (the Qt widgets, the simulation) attaches a peer to show the state.
#include <string>

namespace bh {

class ControlPeer {
 public:
  virtual ~ControlPeer() = default;
  // The control's state changed; the peer reads what it shows from the control.
  virtual void refresh() = 0;
};

class Control {
 public:
  explicit Control(std::string name) : name_(std::move(name)) {}
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // The design name, with the index of a control array: "txtGroup(3)".
  const std::string& name() const { return name_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    changed();
  }

  void setPeer(ControlPeer* peer) { peer_ = peer; }

 protected:
  void changed() {
    if (peer_ != nullptr) peer_->refresh();
  }

 private:
  std::string name_;
  bool enabled_ = true;
  ControlPeer* peer_ = nullptr;
};

}  // namespace bh
