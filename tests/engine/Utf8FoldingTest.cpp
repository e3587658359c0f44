// A parsed page's text is folded from its UTF-8 where it lies, against the way it was
// folded before: decoded whole to UTF-16 by FromUtf8, then folded there. Both ways of the
// new fold are held to it, with the vector instructions and without.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/html/CaseFoldedText.h"

namespace {

using bh::html::CaseFoldedText;

std::string Reference(std::string_view utf8) {
  return CaseFoldedText::FoldAscii(bh::FromUtf8(utf8));
}

std::string Hex(std::string_view bytes) {
  std::string out;
  char buf[4];
  for (const char c : bytes) {
    std::snprintf(buf, sizeof buf, "%02X ", static_cast<unsigned char>(c));
    out += buf;
  }
  return out;
}

// On a mismatch, the input and both foldings as bytes, which a long text would bury.
void ExpectFoldsAsBefore(std::string_view utf8) {
  const std::string expected = Reference(utf8);
  for (const bool portable : {false, true}) {
    const std::string got = CaseFoldedText::FoldAsciiUtf8(utf8, portable);
    if (got == expected) continue;
    size_t at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
    ADD_FAILURE() << (portable ? "portable" : "vector") << " fold differs at unit " << at << " of "
                  << expected.size() << " (got " << got.size() << ")\n  input "
                  << Hex(utf8.substr(0, 96)) << "\n  got   " << Hex(got.substr(at, 24))
                  << "\n  want  " << Hex(expected.substr(at, 24));
  }
}

// Sequences whose decoding or folding is easy to get wrong, each valid one also cut.
const std::vector<std::string>& Sequences() {
  static const std::vector<std::string> all = [] {
    const std::vector<std::string> valid = {
        "\xC2\xA0",          // no-break space, searched as a space
        "\xE2\x84\xAA",      // Kelvin sign, folds to k
        "\xC5\xBF",          // long s, folds to s
        "\xE2\x84\xA6",      // Ohm sign, folds to omega
        "\xE2\x84\xAB",      // Angstrom sign, folds outside ASCII
        "\xC4\xB0",          // capital I with dot, no simple folding into ASCII
        "\xC4\xB1",          // dotless i
        "\xC3\x89",          // E acute
        "\xEF\xBC\xA1",      // fullwidth A
        "\xEF\xBD\x8D",      // fullwidth small m
        "\xEF\xBD\xB1",      // halfwidth katakana a
        "\xEF\xBF\xA1",      // fullwidth pound sign
        "\xE3\x80\x80",      // ideographic space, searched as a space
        "\xC2\xAD",          // soft hyphen, not seen
        "\xCD\x8F",          // combining grapheme joiner, not seen, in the low table
        "\xE2\x80\x8B",      // zero-width space
        "\xE2\x81\xA0",      // word joiner
        "\xEF\xBE\xA0",      // halfwidth Hangul filler, not seen
        "\xF3\xA0\x80\x81",  // language tag, not seen, beyond the first plane
        "\xD0\x96",          // Cyrillic Zhe
        "\xC2\x80",          // U+0080, the first past ASCII
        "\xDF\xBF",          // U+07FF, the last in the low table
        "\xE0\xA0\x80",      // U+0800, the first past it
        "\xED\x9F\xBF",      // just below the surrogates
        "\xEE\x80\x80",      // just above them
        "\xEF\xBB\xBF",      // byte order mark, not seen
        "\xEF\xBF\xBD",      // U+FFFD itself
        "\xEF\xBF\xBF",      // U+FFFF
        "\xF0\x90\x80\x80",  // U+10000, a surrogate pair
        "\xF0\x90\x90\x80",  // Deseret capital, folds within its plane
        "\xF0\x9F\x98\x80",  // an emoji
        "\xF4\x8F\xBF\xBF",  // U+10FFFF
    };
    std::vector<std::string> out = valid;
    for (const std::string& s : valid)
      for (size_t cut = 1; cut < s.size(); ++cut) {
        out.push_back(s.substr(0, cut));  // its end missing
        out.push_back(s.substr(cut));     // its lead missing
      }
    for (const char* bad : {
             "\x80",
             "\xBF",  // continuation bytes alone
             "\xC0\xAF",
             "\xC1\xBF",  // overlong two-byte forms
             "\xE0\x80\xAF",
             "\xE0\x9F\xBF",  // overlong three-byte forms
             "\xF0\x80\x80\xAF",
             "\xF0\x8F\xBF\xBF",  // overlong four-byte forms
             "\xED\xA0\x80",
             "\xED\xBF\xBF",              // surrogates
             "\xED\xA0\x80\xED\xB0\x80",  // a surrogate pair written as two
             "\xF4\x90\x80\x80",
             "\xF5\x80\x80\x80",  // above U+10FFFF
             "\xF8\x88\x80\x80\x80",
             "\xFE",
             "\xFF",  // bytes that never lead
             "\xC2\xC2\xA0",
             "\xE2\x82\xE2\x82\xAC",  // a lead cut short by another
             "\xF0\x90\x80\xC3\x89",
             "\xE2\x84",  // and by a whole sequence
         })
      out.emplace_back(bad);
    return out;
  }();
  return all;
}

TEST(Utf8Folding, EverySequenceFoldsAsBeforeAtEveryPlaceAroundTheVectorBlocks) {
  // Both ends of A-Z and their neighbours, DEL, and a length that crosses two blocks.
  const std::string filler = "Rotating Outages Information, Group B7 ZY@[`{ az\x7F";
  for (const std::string& s : Sequences()) {
    for (size_t at = 0; at <= 40; ++at) {
      const std::string before = filler.substr(0, at);
      ExpectFoldsAsBefore(before + s + filler.substr(at % 7, 40 - at));
      ExpectFoldsAsBefore(before + s);  // cut off by the text's end
      ExpectFoldsAsBefore(before + s + s + filler.substr(0, at % 19));
    }
  }
  ExpectFoldsAsBefore("");
}

// Nothing is carried from one part of a text to the next: cut before any ASCII byte, as
// no sequence runs across one, the parts fold to the whole's folding.
TEST(Utf8Folding, PartsCutBeforeAsciiFoldToTheWhole) {
  for (const std::string& s : Sequences()) {
    const std::string text = "Z1" + s + "a\xC2" + s + "K" + s + s + "Rotating Outages" + s;
    const std::string whole = CaseFoldedText::FoldAsciiUtf8(text);
    for (size_t cut = 0; cut <= text.size(); ++cut) {
      if (cut < text.size() && static_cast<unsigned char>(text[cut]) >= 0x80) continue;
      const std::string_view v = text;
      EXPECT_EQ(Hex(CaseFoldedText::FoldAsciiUtf8(v.substr(0, cut)) +
                    CaseFoldedText::FoldAsciiUtf8(v.substr(cut))),
                Hex(whole))
          << Hex(text) << "cut at " << cut;
    }
  }
}

// The fold keeps only a short list of the characters from U+0800 that fold into ASCII:
// every character, each between ASCII letters and all of them side by side.
TEST(Utf8Folding, EveryCharacterFoldsAsBefore) {
  std::string spaced, packed;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::string s = bh::ToUtf8(
        c < 0x10000 ? std::u16string(1, static_cast<char16_t>(c))
                    : std::u16string{static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
                                     static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))});
    spaced += s + "Kq";
    packed += s;
  }
  ExpectFoldsAsBefore(spaced);
  ExpectFoldsAsBefore(packed);
}

// Texts made at random of ASCII, the sequences above and stray bytes: several odd
// sequences in one block, and sequences across the blocks' ends.
TEST(Utf8Folding, MixedTextsFoldAsBefore) {
  uint32_t state = 20010614;
  const auto next = [&state] { return (state = state * 1664525u + 1013904223u) >> 8; };
  const std::string ascii = "AZaz@[`{ 09Kks\x7F";
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const size_t parts = next() % 40;
    for (size_t k = 0; k < parts; ++k) {
      const uint32_t r = next();
      if (r % 3 == 0) {
        text += Sequences()[r / 3 % Sequences().size()];
      } else if (r % 3 == 1) {
        text += static_cast<char>(r / 3 % 256);
      } else {
        text.append(r / 3 % 20, ascii[r / 60 % ascii.size()]);
      }
    }
    ExpectFoldsAsBefore(text);
  }
}

}  // namespace
