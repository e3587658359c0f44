#pragma once
// Just enough JSON writing for the simulated platform's event lines.
#include <string>
#include <string_view>

#include "platform/Text.h"

namespace bh::sim {

// A JSON string literal; code units that UTF-8 cannot carry are written as \u escapes.
std::string JsonString(std::u16string_view text);
std::string JsonString(std::string_view utf8);
inline std::string JsonBool(bool b) { return b ? "true" : "false"; }

}  // namespace bh::sim
