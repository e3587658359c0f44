// The case-folded search against a plain search over the folded texts: the first place at
// or after each start, for a needle and a page taken from the input, ASCII or not. The
// page's bytes are also taken as a parsed page's UTF-8, folded where they lie: that must
// fold and search as their decoding does.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "platform/html/CaseFoldedText.h"

namespace {

void Fail(const char* what, size_t from, size_t got, size_t expected) {
  std::fprintf(stderr, "%s from %zu: found at %zu, a plain search at %zu\n", what, from, got,
               expected);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // UTF-16 units, low byte first; the first unit's low byte gives the needle's length.
  std::u16string units;
  for (size_t i = 0; i + 1 < size; i += 2)
    units += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  // With the first unit's bit 8 set, most units are ASCII, so ASCII needles come up, and
  // the rest are the ones whose folding is ASCII, or is not but has an ASCII low byte, or
  // is nothing.
  if (!units.empty() && (units[0] & 0x100) != 0) {
    static constexpr char16_t kOdd[] = {0xA0,  0x212A, 0x17F,  0x163,  0x130,  0xD801, 0xDC1E,
                                        0x141, 0xAD,   0x200B, 0xFEFF, 0xFF2D, 0xFF4B, 0x3000};
    for (size_t i = 1; i < units.size(); ++i) {
      const unsigned low = units[i] & 0xFF;
      units[i] = low < 0xF0 ? static_cast<char16_t>(low & 0x7F) : kOdd[low % std::size(kOdd)];
    }
  }
  const size_t needleLength = units.empty() ? 0 : 1 + units[0] % 8;
  if (units.size() < 1 + needleLength) return 0;
  const std::u16string needle = bh::html::CaseFoldedText::Fold(units.substr(1, needleLength));
  const std::u16string page = units.substr(1 + needleLength);
  const bh::html::CaseFoldedText folded(page);
  const std::u16string reference = bh::html::CaseFoldedText::Fold(page);
  if (folded.size() != reference.size() || reference.size() > page.size()) std::abort();
  for (size_t from = 0; from <= reference.size() + 1; ++from) {
    const size_t got = folded.find(needle, from);
    const size_t expected =
        from > reference.size() ? std::u16string::npos : reference.find(needle, from);
    if (got != expected) Fail("UTF-16", from, got, expected);
  }

  const size_t pageAt = 2 * (1 + needleLength);
  const std::string_view utf8(reinterpret_cast<const char*>(data) + pageAt, size - pageAt);
  const std::u16string decoded = bh::FromUtf8(utf8);
  const std::string ascii = bh::html::CaseFoldedText::FoldAscii(decoded);
  if (bh::html::CaseFoldedText::FoldAsciiUtf8(utf8) != ascii ||
      bh::html::CaseFoldedText::FoldAsciiUtf8(utf8, true) != ascii) {
    std::fprintf(stderr, "the UTF-8 folds differently from its decoding\n");
    std::abort();
  }
  const bh::html::CaseFoldedText parsed(std::make_shared<const std::string>(utf8));
  const std::u16string decodedReference = bh::html::CaseFoldedText::Fold(decoded);
  for (size_t from = 0; from <= decodedReference.size() + 1; ++from) {
    const size_t got = parsed.find(needle, from);
    const size_t expected =
        from > decodedReference.size() ? std::u16string::npos : decodedReference.find(needle, from);
    if (got != expected) Fail("UTF-8", from, got, expected);
  }
  return 0;
}
