#pragma once
// Texts are sequences of 16-bit code units, as the window toolkit keeps them.
#include <string>
#include <string_view>

namespace bh {

using Text = std::u16string;

// Lone surrogates become U+FFFD: UTF-8 cannot carry them.
std::string ToUtf8(std::u16string_view text);
// Invalid sequences become U+FFFD.
Text FromUtf8(std::string_view bytes);
bool IsValidUtf8(std::string_view bytes);
// Every byte maps to one code unit; the five undefined bytes map to the C1 control of the same value.
Text FromWindows1252(std::string_view bytes);

// Simple case folding over the Latin, Greek and Cyrillic letters; enough for the simulated engine.
char16_t FoldCaseSimple(char16_t c);

}  // namespace bh
