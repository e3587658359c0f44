#include "monitor/AlertBroadcast.h"

#include "platform/Catalogue.h"

#include "monitor/AlertAddress.h"
#include "monitor/OutageMonitor.h"

namespace bh {

Text WrapBroadcastText(const Text& text) {
  Text result;
  int16_t spaces = 1;
  for (const char16_t c : text) {
    if (c == u' ') ++spaces;
    if (spaces == 8) {
      result += u"\r\n";
      spaces = 1;
    } else {
      result += c;
    }
  }
  return result;
}

bool IsWebAddress(const Text& address) {
  const auto startsWith = [&](std::u16string_view prefix) {
    if (address.size() <= prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if ((address[i] >= u'A' && address[i] <= u'Z' ? address[i] + 32 : address[i]) != prefix[i])
        return false;
    return true;
  };
  return startsWith(u"http://") || startsWith(u"https://");
}

void OutageMonitor::RaiseAlert(int16_t index) {
  // No step here can fail: the message box never does, the shell's failures come back
  // as results, which are not looked at, and the signs beyond the box catch their own.
  const Text code = ui_.txtGroup(index).text();
  const Text typed = ui_.txtURL.text();
  const Text address = AlertAddress(typed);
  SendAlertHooks(code, address.empty() ? typed : address);
  if (!unattended_) txtURL_Change();
  ReachUser(code, address.empty() ? typed : address);
  alertBoxOpen_ = true;
  const MsgAnswer answer = platform_.messageBoxes.MsgBox(
      Tr(u"Attention! Attention!\r\nCircuit ") + code +
          Tr(u" may soon have power curtailed!\r\nTo automatically access the HLU website, "
             u"click the Yes button."),
      MsgButtons::YesNo, MsgIcon::Critical, Tr(u"Brownhorn Alert!"));
  alertBoxOpen_ = false;
  AlertBoxAnswered();
  const Text& message = ui_.txtNetSend.text();
  if (state_.strNetSend == u"on" && message.size() <= kMaxBroadcastChars)
    platform_.os.ShellExecuteA(0, std::nullopt, "Net.exe",
                               ToUtf8(u" Send * " + WrapBroadcastText(message)), std::nullopt,
                               kSwShowNormal);
  if (answer == MsgAnswer::Yes && !address.empty())
    platform_.os.ShellExecuteA(0, std::nullopt, ToUtf8(address), std::nullopt, std::nullopt,
                               kSwShowNormal);
}

}  // namespace bh
