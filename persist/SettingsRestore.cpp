#include "monitor/FailureBox.h"
#include "monitor/IntervalTable.h"
#include "persist/CaughtFailure.h"
#include "persist/Persistence.h"
#include "persist/SettingsFormat.h"
#include "platform/Catalogue.h"

namespace bh {

namespace {

class HoldFlag {
 public:
  explicit HoldFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~HoldFlag() { flag_ = false; }
  HoldFlag(const HoldFlag&) = delete;
  HoldFlag& operator=(const HoldFlag&) = delete;

 private:
  bool& flag_;
};

const Text& ValueAt(const std::vector<Text>& values, size_t index) {
  if (index >= values.size()) throw Failure(Failure::kInputPastEnd, Tr(u"Input past end of file"));
  return values[index];
}

}  // namespace

bool Persistence::RestoreSettings() {
  state_.strSettingsFile = FileInFolder(u"Settings.ini");
  state_.blnAutoStart = false;
  const std::string path = ToUtf8(state_.strSettingsFile);
  // Saves cut off by a kill or a power cut leave their temporaries; only a start can
  // tell that nobody is writing them any more.
  for (const FileRecord& record : files_) {
    const Text file = FileInFolder(record.name);
    platform_.files.removeStaleTemporaries(ToUtf8(file));
    platform_.files.removeStaleTemporaries(ToUtf8(file + u".bad"));
  }

  if (platform_.files.exists(path)) {
    std::string bytes;
    try {
      const HoldFlag holding(restoreHoldsSettingsFile_);
      bytes = ReadWholeFile(path);
    } catch (...) {
      Record(u"Settings.ini").read.failure = CaughtFailure();
      ShowFailureBox(platform_.messageBoxes, u"--Form Load--",
                     *Record(u"Settings.ini").read.failure, Tr(u"Settings.ini file Error!"));
      return false;
    }
    try {
      const HoldFlag holding(restoreHoldsSettingsFile_);
      const std::vector<Text> values = ReadSettingsValues(bytes);
      ui_.txtURL.setText(ValueAt(values, 0));
      state_.strInterval = ValueAt(values, 1);
      if (const auto index = IntervalIndex(state_.strInterval)) monitor_.mnuInt_Click(*index);
      state_.strNetSend = ValueAt(values, 2);
      for (size_t i = kSettingsFirstCode; i < values.size(); ++i) {
        ui_.txtGroup(static_cast<int16_t>(i - kSettingsFirstCode)).setText(values[i]);
        state_.blnAutoStart = true;
      }
    } catch (...) {
      Record(u"Settings.ini").read.damagedBytes = std::move(bytes);
      ShowFailureBox(platform_.messageBoxes, u"--Form Load--", CaughtFailure(),
                     Tr(u"Settings.ini file Error!"));
      return false;
    }
  } else {
    ui_.txtURL.setText(ui_.txtURL.tag());
    state_.strInterval = ui_.mnuInt(0).caption();
    state_.strNetSend = u"off";
  }
  if (state_.strNetSend == u"on") {
    ui_.chkNetSend.setValue(CheckBox::kChecked);
  } else {
    state_.strNetSend = u"off";
    ui_.chkNetSend.setValue(CheckBox::kUnchecked);
  }
  return true;
}

void Persistence::RestoreOptions() {
  optionsFile_ = FileInFolder(u"Options.ini");
  if (settingsFolder_ != platform_.toolkit.executableFolder())
    monitor_.AddStatus(
        u"Settings are kept in " + settingsFolder_ + u": the program's folder is not writable.",
        false);
  FileRecord& record = Record(u"Options.ini");
  const std::string path = ToUtf8(optionsFile_);
  if (!platform_.files.exists(path)) return;
  std::string bytes;
  try {
    bytes = ReadWholeFile(path);
  } catch (...) {
    record.read.failure = CaughtFailure();
    monitor_.AddStatus(u"Options.ini cannot be read (" + record.read.failure->description() +
                           u"); it is left as it is.",
                       false);
    return;
  }
  optionsDocument_ = OptionsDocument::Parse(bytes);
  std::vector<std::string> damage;
  for (const auto& line : optionsDocument_.damage())
    damage.push_back("line " + std::to_string(line.line) + " is " + line.reason);
  state_.options = ReadWatchOptions(optionsDocument_, &damage);
  if (damage.empty()) return;
  record.read.damagedBytes = std::move(bytes);
  for (const std::string& what : damage)
    monitor_.AddStatus(u"Options.ini: " + FromUtf8(what) + u", ignored.", false);
}

}  // namespace bh
