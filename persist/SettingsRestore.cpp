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
  for (const char16_t* name :
       {u"Settings.ini", u"Settings.ini.bad", u"NetSend.ini", u"NetSend.ini.bad"})
    platform_.files.removeStaleTemporaries(ToUtf8(FileInFolder(name)));
  if (platform_.files.exists(path)) {
    std::string bytes;
    try {
      const HoldFlag holding(restoreHoldsSettingsFile_);
      bytes = ReadWholeFile(path);
    } catch (...) {
      settingsRead_.failure = CaughtFailure();
      ShowFailureBox(platform_.messageBoxes, u"--Form Load--", *settingsRead_.failure,
                     Tr(u"Settings.ini file Error!"));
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
      settingsRead_.damagedBytes = std::move(bytes);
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

}  // namespace bh
