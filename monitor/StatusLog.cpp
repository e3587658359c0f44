#include "monitor/OutageMonitor.h"
#include "platform/Catalogue.h"

namespace bh {

OutageMonitor::OutageMonitor(MainWindowControls& ui, MonitorState& state, Platform& platform,
                             SettingsSaver& saver)
    : ui_(ui), state_(state), platform_(platform), saver_(saver) {}

void OutageMonitor::AddStatus(const Text& message, bool counted) {
  const Text log = ui_.txtStatus.text();
  ui_.txtStatus.setText(log + u"--" + message + u"\r\n");
  if (counted) state_.intStatusCount = Increment16(state_.intStatusCount);
  if (StatusLogged) StatusLogged(message);
}

void OutageMonitor::txtStatus_Change() {
  ui_.txtStatus.setSelStart(static_cast<int32_t>(ui_.txtStatus.text().size()));
}

void OutageMonitor::ApplyClearingRule() {
  if (state_.intStatusCount < 100) return;
  ui_.txtStatus.setText(Text());
  state_.intStatusCount = 0;
  AddStatus(Tr(u"Status messages cleared..."), true);
}

}  // namespace bh
