#include "monitor/FailureBox.h"
#include "persist/CaughtFailure.h"
#include "persist/NetSendFormat.h"
#include "persist/Persistence.h"
#include "platform/Catalogue.h"

namespace bh {

const Text& Persistence::DefaultBroadcastText() {
  static const Text text =
      u"Attention! Attention! A rolling blackout is imminent. Save your\r\n"
      u"work! Please see your system administrator for further details.";
  return text;
}

bool Persistence::LoadBroadcastOption() {
  state_.strNetSendFile = FileInFolder(u"NetSend.ini");
  if (!IsWindowsNT()) {
    state_.strNetSend = u"off";
    ui_.chkNetSend.setValue(CheckBox::kUnchecked);
    ui_.chkNetSend.setEnabled(false);
    ui_.txtNetSend.setEnabled(false);
    return true;
  }
  broadcastOffered_ = true;
  const std::string path = ToUtf8(state_.strNetSendFile);
  if (!platform_.files.exists(path)) {
    ui_.txtNetSend.setText(DefaultBroadcastText());
    return true;
  }
  std::string bytes;
  try {
    bytes = ReadWholeFile(path);
  } catch (...) {
    Record(u"NetSend.ini").read.failure = CaughtFailure();
    ShowFailureBox(platform_.messageBoxes, u"--Form Load--", *Record(u"NetSend.ini").read.failure,
                   Tr(u"NetSend.ini file Error!"));
    return false;
  }
  Text message;
  try {
    message = DecodeNetSend(bytes);
  } catch (...) {
    Record(u"NetSend.ini").read.damagedBytes = std::move(bytes);
    ShowFailureBox(platform_.messageBoxes, u"--Form Load--", CaughtFailure(),
                   Tr(u"NetSend.ini file Error!"));
    return false;
  }
  ui_.txtNetSend.setText(message);
  return true;
}

bool Persistence::IsWindowsNT() {
  OsVersionInfo info{};
  info.dwOSVersionInfoSize = sizeof(OsVersionInfo);
  if (platform_.os.GetVersionExA(info) == 0) {
    platform_.messageBoxes.MsgBox(u"Error Getting Windows Version Information", MsgButtons::Ok,
                                  MsgIcon::Critical, Text(u"Error!"));
    return false;
  }
  return info.dwPlatformId == kPlatformNt;
}

void Persistence::chkNetSend_Click() {
  state_.strNetSend = ui_.chkNetSend.value() == CheckBox::kChecked ? u"on" : u"off";
}

}  // namespace bh
