#include "monitor/FailureBox.h"
#include "monitor/IntervalTable.h"
#include "persist/Persistence.h"
#include "persist/SettingsFormat.h"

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

}  // namespace

bool Persistence::RestoreSettings() {
  state_.strSettingsFile = FileInFolder(u"Settings.ini");
  state_.blnAutoStart = false;
  const std::string path = ToUtf8(state_.strSettingsFile);
  if (platform_.files.exists(path)) {
    try {
      const auto file = platform_.files.openRead(path);
      const HoldFlag holding(restoreHoldsSettingsFile_);
      QuotedValueReader values(file->readFromStart(file->length()));
      ui_.txtURL.setText(values.next());
      state_.strInterval = values.next();
      if (const auto index = IntervalIndex(state_.strInterval)) monitor_->mnuInt_Click(*index);
      state_.strNetSend = values.next();
      for (int16_t i = 0; !values.atEnd() && i < ui_.txtGroupCount(); ++i) {
        ui_.txtGroup(i).setText(values.next());
        state_.blnAutoStart = true;
      }
    } catch (const Failure& failure) {
      ShowFailureBox(platform_.messageBoxes, u"--Form Load--", failure, u"Settings.ini file Error!");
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
