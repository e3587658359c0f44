#pragma once
// The controls of the main window that the watch, the settings and the shell use,
// created with the initial state that the window's design gives them.
#include <memory>
#include <vector>

#include "platform/controls/CheckBox.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Form.h"
#include "platform/controls/FormDesign.h"
#include "platform/controls/MenuItem.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/Timer.h"
#include "platform/controls/TrayIcon.h"

namespace bh {

class MainWindowControls final {
 public:
  static constexpr int16_t kGroupCount = 14;
  static constexpr int16_t kIntervalCount = 5;

  explicit MainWindowControls(const FormDesign& design);

  Form window;
  TextBox txtURL;
  TextBox txtStatus;
  TextBox txtNetSend;
  CheckBox chkNetSend;
  CommandButton cmdStart;
  CommandButton cmdHide;
  CommandButton cmdExit;
  Timer Timer1;
  Timer tmrAlarm;
  TrayIcon cSysTray1;
  MenuItem mnuFile;
  MenuItem mnuShow;
  MenuItem mnubrk1;
  MenuItem mnuExit;
  MenuItem mnuInterval;
  MenuItem mnuHelp;
  MenuItem mnuAbout;
  MenuItem mnuOptions;
  MenuItem mnuHeading;
  MenuItem mnuWhole;
  MenuItem mnuRepeat;

  TextBox& txtGroup(int16_t index) { return *groups_.at(static_cast<size_t>(index)); }
  int16_t txtGroupCount() const { return static_cast<int16_t>(groups_.size()); }
  MenuItem& mnuInt(int16_t index) { return *intervals_.at(static_cast<size_t>(index)); }
  int16_t mnuIntCount() const { return static_cast<int16_t>(intervals_.size()); }

 private:
  std::vector<std::unique_ptr<TextBox>> groups_;
  std::vector<std::unique_ptr<MenuItem>> intervals_;
};

}  // namespace bh
