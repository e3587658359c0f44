#pragma once
#include "platform/Text.h"

namespace bh {

// Every seventh space of the text, counted over the whole text, becomes CR LF.
Text WrapBroadcastText(const Text& text);

// Longer broadcast texts are not sent: the count of characters is 16-bit.
inline constexpr size_t kMaxBroadcastChars = 32767;

// Only a web address is handed to the opener: a settings file must not be able to make
// the alert start a local program.
bool IsWebAddress(const Text& address);

}  // namespace bh
