#include "monitor/OutageMonitor.h"

namespace bh {

namespace {

Text TrimSpaces(const Text& text) {
  const auto first = text.find_first_not_of(u' ');
  if (first == Text::npos) return Text();
  const auto last = text.find_last_not_of(u' ');
  return text.substr(first, last - first + 1);
}

}  // namespace

void OutageMonitor::txtGroup_Change(int16_t index) {
  TextBox& box = ui_.txtGroup(index);
  box.setText(TrimSpaces(box.text()));
  box.setTag(box.text().empty() ? Text() : Text(u"1"));
  if (AnyCodeMarked()) {
    ui_.cmdStart.setEnabled(true);
  } else {
    txtURL_Change();
    ui_.cmdStart.setEnabled(false);
  }
}

bool OutageMonitor::AnyCodeMarked() {
  for (int16_t i = 0; i < ui_.txtGroupCount(); ++i)
    if (ui_.txtGroup(i).tag() == u"1") return true;
  return false;
}

}  // namespace bh
