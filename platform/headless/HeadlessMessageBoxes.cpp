#include "platform/headless/HeadlessMessageBoxes.h"

#include "platform/AppInfo.h"
#include "platform/Catalogue.h"

namespace bh {

MsgAnswer HeadlessAnswer(MsgButtons buttons) {
  return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
}

Text HeadlessBoxLine(const Text& text, const std::optional<Text>& title, MsgAnswer answer) {
  Text line = u"[" + title.value_or(app::kTitle) + u"] ";
  // A log line holds no line break: CR LF, CR or LF alone become one " / ".
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      line += u" / ";
    } else {
      line += c;
    }
  }
  switch (answer) {
    case MsgAnswer::Yes:
      return line + Tr(u" (answered Yes)");
    case MsgAnswer::No:
      return line + Tr(u" (answered No)");
    case MsgAnswer::Ok:
      break;
  }
  return line;
}

MsgAnswer HeadlessMessageBoxes::MsgBox(const Text& text, MsgButtons buttons, MsgIcon,
                                       const std::optional<Text>& title) {
  const MsgAnswer answer = HeadlessAnswer(buttons);
  if (line_) line_(HeadlessBoxLine(text, title, answer));
  return answer;
}

}  // namespace bh
