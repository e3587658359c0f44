#pragma once
#include <map>
#include <memory>

#include "platform/sim/SimEvents.h"
#include "platform/sim/SimFormPeer.h"
#include "platform/Toolkit.h"

namespace bh::sim {

// Windows without a screen: it reports the main window's visibility and the About
// window's opening and closing.
class SimToolkit final : public Toolkit {
 public:
  SimToolkit(SimEvents& events, Text folder) : events_(events), folder_(std::move(folder)) {}
  ~SimToolkit() override;

  void formCreated(Form& form, const FormDesign& design) override;
  void formDestroyed(Form& form) override;
  void setHelpFile(const Text& path) override;
  Text executableFolder() override { return folder_; }
  Text settingsFolder() override { return settingsFolder_.empty() ? folder_ : settingsFolder_; }
  // The program's folder is taken as not the user's: the settings go to folder.
  void setSettingsFolder(Text folder) { settingsFolder_ = std::move(folder); }

 private:
  SimEvents& events_;
  Text folder_;
  Text settingsFolder_;
  std::map<Form*, std::unique_ptr<SimFormPeer>> peers_;
};

}  // namespace bh::sim
