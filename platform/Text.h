#pragma once
// Texts are sequences of 16-bit code units, as the window toolkit keeps them.
#include <cstddef>
#include <string>
#include <string_view>

namespace bh {

using Text = std::u16string;

// Lone surrogates become U+FFFD: UTF-8 cannot carry them.
std::string ToUtf8(std::u16string_view text);
// Invalid bytes become U+FFFD, one for each maximal subpart of a sequence, as browsers
// decode them (the WHATWG Encoding Standard's rule).
Text FromUtf8(std::string_view bytes);
// FromUtf8 without the vector instructions, so that a machine which has them also tests
// the path of one without.
Text FromUtf8Portable(std::string_view bytes);
bool IsValidUtf8(std::string_view bytes);
// The UTF-8 sequence at bytes[i]: its length when valid; 0 when invalid, with bad the
// number of bytes one U+FFFD stands for; -1 when bytes end inside a sequence that may
// still be valid.
int Utf8SequenceAt(std::string_view bytes, size_t i, size_t& bad);
// Every byte maps to one code unit; the five undefined bytes map to the C1 control of the same
// value.
Text FromWindows1252(std::string_view bytes);

}  // namespace bh
