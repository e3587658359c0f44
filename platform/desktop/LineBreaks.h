#pragma once
// The logic keeps CR LF line breaks; a multi-line widget keeps LF. Caret positions
// count code units on each side, so a CR LF is two on one side and one on the other.
#include <cstdint>

#include "platform/Text.h"

namespace bh {

// CR LF and a lone CR become LF.
Text ToWidgetLineBreaks(const Text& text);
// LF becomes CR LF; what the user typed holds no CR of its own.
Text FromWidgetLineBreaks(const Text& text);
// The widget position that matches a position in the logic's text, and back.
int32_t ToWidgetPosition(const Text& logicText, int32_t position);
int32_t FromWidgetPosition(const Text& logicText, int32_t widgetPosition);

}  // namespace bh
