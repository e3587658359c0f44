#include "CaseFoldedText.h"

#include <unicode/uchar.h>

#include <array>
#include <memory>

namespace bh::html {

namespace {

const std::array<char16_t, 0x10000>& BmpFolding() {
  static const auto table = [] {
    auto t = std::make_unique<std::array<char16_t, 0x10000>>();
    for (UChar32 c = 0; c < 0x10000; ++c) {
      const UChar32 f = (c >= 0xD800 && c <= 0xDFFF) ? c : u_foldCase(c, U_FOLD_CASE_DEFAULT);
      (*t)[static_cast<size_t>(c)] = static_cast<char16_t>(f < 0x10000 ? f : c);
    }
    (*t)[0xA0] = u' ';
    return t;
  }();
  return *table;
}

}  // namespace

Text CaseFoldedText::Fold(std::u16string_view text) {
  const auto& bmp = BmpFolding();
  Text out(text.size(), u'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      const UChar32 cp = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      UChar32 f = u_foldCase(cp, U_FOLD_CASE_DEFAULT);
      if (f < 0x10000) f = cp;  // keeps one code unit for each original one
      out[i] = static_cast<char16_t>(0xD800 + ((f - 0x10000) >> 10));
      out[i + 1] = static_cast<char16_t>(0xDC00 + ((f - 0x10000) & 0x3FF));
      ++i;
    } else {
      out[i] = bmp[c];
    }
  }
  return out;
}

size_t CaseFoldedText::find(std::u16string_view needle, size_t from) const {
  if (from > folded_.size()) return Text::npos;
  return std::u16string_view(folded_).find(Fold(needle), from);
}

}  // namespace bh::html
