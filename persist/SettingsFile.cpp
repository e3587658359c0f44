#include "monitor/FailureBox.h"
#include "persist/NetSendFormat.h"
#include "persist/Persistence.h"
#include "persist/SettingsFormat.h"

namespace bh {

Persistence::Persistence(MainWindowControls& ui, MonitorState& state, Platform& platform)
    : ui_(ui), state_(state), platform_(platform) {}

Text Persistence::FileInFolder(const char16_t* name) {
  return platform_.toolkit.executableFolder() + kPathSeparator + name;
}

void Persistence::SaveSettingsFile() {
  if (restoreHoldsSettingsFile_) return;
  std::unique_ptr<FileWriter> file;
  try {
    file = platform_.files.create(ToUtf8(state_.strSettingsFile));
    file->write(EncodeSettingsLine(ui_.txtURL.text()));
    file->write(EncodeSettingsLine(state_.strInterval));
    file->write(EncodeSettingsLine(state_.strNetSend));
    for (int16_t i = 0; i < ui_.txtGroupCount(); ++i)
      if (ui_.txtGroup(i).tag() == u"1") file->write(EncodeSettingsLine(ui_.txtGroup(i).text()));
    file->commit();
    // The broadcast file is replaced in one step at commit, so nothing of an earlier,
    // longer text survives and no moment passes without the file.
    file = platform_.files.create(ToUtf8(state_.strNetSendFile));
    file->write(EncodeNetSend(ui_.txtNetSend.text()));
    file->commit();
  } catch (const Failure& failure) {
    file.reset();
    state_.blnChecking = false;
    ui_.Timer1.setEnabled(false);
    ShowFailureBox(platform_.messageBoxes, u"--SaveSettingsFile--", failure);
  }
}

}  // namespace bh
