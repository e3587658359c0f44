#include "shell/frmBrownhorn.h"

#include "platform/Catalogue.h"

namespace bh {

namespace {

Text Trimmed(const Text& text) {
  const auto first = text.find_first_not_of(u" \t");
  if (first == Text::npos) return Text();
  return text.substr(first, text.find_last_not_of(u" \t") - first + 1);
}

}  // namespace

void frmBrownhorn::mnuHeading_Click() {
  const auto answer = platform_.messageBoxes.InputBox(
      Tr(u"The heading that marks your utility's outage page; circuit codes\r\n"
         u"are looked for from it on. Letter case does not matter.\r\n"
         u"Left empty, it is \"") +
          DefaultHeading() + Tr(u"\"."),
      Tr(u"Page heading"), state.options.heading);
  if (!answer) return;
  // One line: the file keeps one value a line.
  Text heading = *answer;
  for (char16_t& c : heading)
    if (c == u'\r' || c == u'\n') c = u' ';
  heading = Trimmed(heading);
  state.options.heading = heading.empty() ? DefaultHeading() : heading;
  persist.SaveSettingsFile();
}

void frmBrownhorn::mnuWhole_Click() {
  state.options.wholeCodes = !state.options.wholeCodes;
  ui.mnuWhole.setChecked(state.options.wholeCodes);
  persist.SaveSettingsFile();
}

void frmBrownhorn::mnuRepeat_Click() {
  state.options.repeatAlarm = !state.options.repeatAlarm;
  ui.mnuRepeat.setChecked(state.options.repeatAlarm);
  persist.SaveSettingsFile();
}

}  // namespace bh
