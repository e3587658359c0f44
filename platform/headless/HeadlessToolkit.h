#pragma once
// A toolkit that shows nothing: forms get no window, and only their timers a peer of the
// system's, so the watch runs on the system's event loop without a display.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/Toolkit.h"
#include "platform/controls/Timer.h"

namespace bh {

class HeadlessToolkit final : public Toolkit {
 public:
  using TimerPeerFactory = std::function<std::unique_ptr<ControlPeer>(Timer& timer)>;
  HeadlessToolkit(Text folder, TimerPeerFactory timers)
      : folder_(std::move(folder)), timers_(std::move(timers)) {}
  ~HeadlessToolkit() override;

  void formCreated(Form& form, const FormDesign& design) override;
  void formDestroyed(Form& form) override;
  void setHelpFile(const Text&) override {}
  Text executableFolder() override { return folder_; }

 private:
  Text folder_;
  TimerPeerFactory timers_;
  std::map<Form*, std::vector<std::pair<Control*, std::unique_ptr<ControlPeer>>>> peers_;
};

}  // namespace bh
