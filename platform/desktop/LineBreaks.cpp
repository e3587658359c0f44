/*
 * Converts text and caret positions between CR LF and LF line breaks. The position functions both
 * walk the logic's text, the only side where a break can take two units.
 */
#include "platform/desktop/LineBreaks.h"

#include <algorithm>

namespace bh {

Text ToWidgetLineBreaks(const Text& text) {
  Text out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r') {
      out += u'\n';
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

Text FromWidgetLineBreaks(const Text& text) {
  Text out;
  out.reserve(text.size() + text.size() / 16);
  for (const char16_t c : text) {
    // Adds a CR before every LF without looking back, so text already holding CR LF would get a
    // second CR.
    if (c == u'\n') out += u'\r';
    out += c;
  }
  return out;
}

int32_t ToWidgetPosition(const Text& logicText, int32_t position) {
  const auto end =
      static_cast<size_t>(std::clamp<int32_t>(position, 0, static_cast<int32_t>(logicText.size())));
  int32_t widget = 0;
  // Counts a CR LF pair once, at its LF: in a, CR, LF, b position 3 becomes 2.
  for (size_t i = 0; i < end; ++i)
    if (!(logicText[i] == u'\r' && i + 1 < logicText.size() && logicText[i + 1] == u'\n')) ++widget;
  // A position between CR and LF lies on the widget's one line break.
  if (end > 0 && end < logicText.size() && logicText[end - 1] == u'\r' && logicText[end] == u'\n')
    ++widget;
  return widget;
}

int32_t FromWidgetPosition(const Text& logicText, int32_t widgetPosition) {
  int32_t widget = 0;
  size_t i = 0;
  while (i < logicText.size() && widget < widgetPosition) {
    // Steps over a pair whole, so the result never falls between CR and LF: widget position 2 in
    // that text gives 3.
    i += logicText[i] == u'\r' && i + 1 < logicText.size() && logicText[i + 1] == u'\n' ? 2 : 1;
    ++widget;
  }
  return static_cast<int32_t>(i);
}

}  // namespace bh
