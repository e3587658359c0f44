#pragma once
// NetSend.ini: the broadcast text as UTF-16 code units, low byte first, and nothing else.
#include <string>

#include "platform/Text.h"

namespace bh {

std::string EncodeNetSend(const Text& text);
// A final unpaired byte becomes a character of its own with a zero high byte.
Text DecodeNetSend(const std::string& bytes);

}  // namespace bh
