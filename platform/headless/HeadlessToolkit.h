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
  // settingsFolder: where the settings files live, when not beside the program.
  HeadlessToolkit(Text folder, TimerPeerFactory timers, Text settingsFolder = {})
      : folder_(std::move(folder)),
        settingsFolder_(std::move(settingsFolder)),
        timers_(std::move(timers)) {}
  ~HeadlessToolkit() override;

  void formCreated(Form& form, const FormDesign& design) override;
  void formDestroyed(Form& form) override;
  void setHelpFile(const Text&) override {}
  Text executableFolder() override { return folder_; }
  Text settingsFolder() override { return settingsFolder_.empty() ? folder_ : settingsFolder_; }

 private:
  Text folder_;
  Text settingsFolder_;
  TimerPeerFactory timers_;
  std::map<Form*, std::vector<std::pair<Control*, std::unique_ptr<ControlPeer>>>> peers_;
};

}  // namespace bh
