#pragma once
// The settings files, the broadcast option and the restore at start.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "monitor/MainWindowControls.h"
#include "monitor/MonitorState.h"
#include "monitor/OutageMonitor.h"
#include "platform/Failure.h"
#include "platform/Platform.h"
#include "monitor/SettingsSaver.h"
#include "persist/OptionsFormat.h"

namespace bh {

class Persistence final : public SettingsSaver {
 public:
  // The monitor and the persistence call each other: the window may pass its monitor
  // before constructing it, as nothing here calls it until the restore.
  Persistence(MainWindowControls& ui, MonitorState& state, Platform& platform,
              OutageMonitor& monitor);

  void SaveSettingsFile() override;

  // Start-up, first step. False when a failure ended it, after its box.
  bool RestoreSettings();
  // Start-up, second step. False when a failure ended it, after its box.
  bool LoadBroadcastOption();
  // Start-up, last step: the named settings. Never ends the start: a damaged line or an
  // unreadable file is logged and its options keep their defaults.
  void RestoreOptions();
  bool IsWindowsNT();
  void chkNetSend_Click();

  static const Text& DefaultBroadcastText();

 private:
  // What the start-up learnt of one settings file, which decides how a save may replace it.
  struct StartupRead {
    // Reading failed: the file holds what the user saved, unseen, so it is never replaced.
    std::optional<Failure> failure;
    // Read but not understood: kept beside the file as NAME.bad before the first replace.
    std::optional<std::string> damagedBytes;
  };

  // One settings file, in the order a save writes them.
  struct FileRecord {
    const char16_t* name;
    // The failure box's line that names it.
    const char16_t* fileLine;
    // Empty until the start step that reads the file has run.
    std::function<Text()> path;
    std::function<std::string()> content;
    StartupRead read;
    // A file that is not needed: when it was unreadable at start, or its step never ran,
    // saves leave it alone rather than fail over it.
    bool optional = false;
    // Whether a save writes it now; null: always.
    std::function<bool()> saved;
  };

  Text FileInFolder(const char16_t* name);
  std::string ReadWholeFile(const std::string& path);
  void PrepareReplace(const Text& file, StartupRead& read, const char16_t* fileLine);
  FileRecord& Record(const char16_t* name);

  MainWindowControls& ui_;
  MonitorState& state_;
  Platform& platform_;
  OutageMonitor& monitor_;
  // While the restore holds the settings file, a save writes nothing.
  bool restoreHoldsSettingsFile_ = false;
  // Set once start-up has named the broadcast file on a system that offers the broadcast.
  bool broadcastOffered_ = false;
  // Chosen once, at the start of the restore.
  Text settingsFolder_;
  std::vector<FileRecord> files_;
  OptionsDocument optionsDocument_;
  Text optionsFile_;
};

}  // namespace bh
