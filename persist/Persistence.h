#pragma once
// The two settings files, the broadcast option and the restore at start.
#include "monitor/MainWindowControls.h"
#include "monitor/MonitorState.h"
#include "monitor/OutageMonitor.h"
#include "platform/Platform.h"
#include "monitor/SettingsSaver.h"

namespace bh {

class Persistence final : public SettingsSaver {
 public:
  Persistence(MainWindowControls& ui, MonitorState& state, Platform& platform);
  // The monitor and the persistence call each other; the window links them once.
  void setMonitor(OutageMonitor& monitor) { monitor_ = &monitor; }

  void SaveSettingsFile() override;

  // Start-up, first step. False when a failure ended it, after its box.
  bool RestoreSettings();
  // Start-up, second step. False when a failure ended it, after its box.
  bool LoadBroadcastOption();
  bool IsWindowsNT();
  void chkNetSend_Click();

  static const Text& DefaultBroadcastText();

 private:
  Text FileInFolder(const char16_t* name);

  MainWindowControls& ui_;
  MonitorState& state_;
  Platform& platform_;
  OutageMonitor* monitor_ = nullptr;
  // While the restore holds the settings file, a save writes nothing.
  bool restoreHoldsSettingsFile_ = false;
};

}  // namespace bh
