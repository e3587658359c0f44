#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/html/CaseFoldedText.h"
#include "platform/html/Charset.h"
#include "platform/html/PageTextDocument.h"
#include "platform/html/Utf8Decoder.h"
#include "platform/sim/SimPageEngine.h"

namespace {

using bh::Text;

// The search contract, run against the real engine's document and the simulated
// engine, so that the double cannot drift from what it stands for.
class RealDocument {
 public:
  bh::HtmlDocument& load(const Text& page) {
    document_ = std::make_unique<bh::html::PageTextDocument>(page);
    return *document_;
  }
  void unload() { document_.reset(); }

 private:
  std::unique_ptr<bh::html::PageTextDocument> document_;
};

// A parsed page's document, which keeps the page's text as UTF-8.
class ParsedDocument {
 public:
  bh::HtmlDocument& load(const Text& page) {
    document_ = bh::html::PageTextDocument::FromUtf8(bh::ToUtf8(page), false);
    return *document_;
  }
  void unload() { document_.reset(); }

 private:
  std::unique_ptr<bh::html::PageTextDocument> document_;
};

class SimulatedEngine {
 public:
  bh::HtmlDocument& load(const Text& page) {
    engine_.setNextPage(bh::sim::SimPageEngine::PageKind::Html, page);
    return loadNext();
  }
  void unload() {
    engine_.setNextPage(bh::sim::SimPageEngine::PageKind::NonHtml);
    loadNext();
  }

 private:
  bh::HtmlDocument& loadNext() {
    engine_.Navigate(u"http://127.0.0.1/", bh::PageEngine::kNavNoHistory);
    engine_.complete();
    return *engine_.Document();
  }
  bh::sim::SimEvents events_{[](const std::string&) {}};
  bh::sim::SimPageEngine engine_{events_};
};

template <typename Engine>
class PageSearch : public testing::Test {
 protected:
  Engine engine_;
};

using Engines = testing::Types<RealDocument, ParsedDocument, SimulatedEngine>;
TYPED_TEST_SUITE(PageSearch, Engines);

struct Find {
  const char16_t* needle;
  bool found;
};

struct SearchCase {
  const char16_t* page;
  std::vector<Find> finds;  // in order, on one range
};

TYPED_TEST(PageSearch, FindTextIgnoresCaseMatchesInsideWordsAndMovesOnlyOnAMatch) {
  const SearchCase cases[] = {
      {u"Rotating Outages Information", {{u"rotating outages INFORMATION", true}}},
      {u"group 17 and A52", {{u"7", true}, {u"a5", true}, {u"17", false}}},
      // Codes above the heading are behind the range once it moved onto the heading.
      {u"Z5 heading B7", {{u"heading", true}, {u"z5", false}, {u"b7", true}}},
      // A miss leaves the range where it was.
      {u"A1 B2", {{u"C3", false}, {u"a1", true}, {u"b2", true}}},
      {u"ΣΊΣΥΦΟΣ Жуков Őr ǅ 𐐀",
       {{u"σίσυφος", true}, {u"ЖУКОВ", true}, {u"őR", true}, {u"ǆ", true}, {u"𐐨", true}}},
      {u"Rotating\u00A0Outages", {{u"rotating outages", true}}},
      {u"ab", {{u"abc", false}, {u"", true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(bh::ToUtf8(c.page));
    auto range = this->engine_.load(c.page).selection().createRange();
    for (const auto& f : c.finds)
      EXPECT_EQ(range->findText(f.needle), f.found) << bh::ToUtf8(f.needle);
  }
}

// What a browser's find finds, the user sees: a soft hyphen or a zero-width character
// inside a code is not seen, and a full-width code reads as the plain one.
TYPED_TEST(PageSearch, FindTextTakesTheTextAsAReaderSeesIt) {
  const SearchCase cases[] = {
      {u"Groups K\u00AD12, Z\u200B5, A\u200C1, B\u200D7, C\u20603, D\uFEFF4, E\U000E00016",
       {{u"k12", true},
        {u"Z5", true},
        {u"a1", true},
        {u"b7", true},
        {u"c3", true},
        {u"d4", true},
        {u"e6", true}}},
      {u"\uFF2D\uFF15\uFF16\u3000\uFF42\uFF17 \uFF71\uFF72 \uFFE1",
       {{u"m56 B7", true}, {u"\u30A2\u30A4", true}, {u"\u00A3", true}}},
      // The typed code is taken alike.
      {u"M56 K12 ab",
       {{u"\uFF2D\uFF15\uFF16", true}, {u"K\u00AD1\u200B2", true}, {u"a\uFEFFb", true}}},
      // What is not seen moves no later search: the codes above the heading stay behind it.
      {u"A\u00AD1 Rotating\u200B Out\u00ADages B\u00AD7",
       {{u"rotating outages", true}, {u"a1", false}, {u"b7", true}}},
      // No accent folding; a code no one can see is never shown.
      {u"Z\u00FCrich \u00C9t\u00E9 K12",
       {{u"zurich", false},
        {u"\u00E9T\u00C9", true},
        {u"\u00AD", false},
        {u"\u200B\uFEFF", false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(bh::ToUtf8(c.page));
    auto range = this->engine_.load(c.page).selection().createRange();
    for (const auto& f : c.finds)
      EXPECT_EQ(range->findText(f.needle), f.found) << bh::ToUtf8(f.needle);
  }
}

TYPED_TEST(PageSearch, EachRangeStartsAtThePageStartAndOutlivesItsDocument) {
  bh::Selection& selection = this->engine_.load(u"one two one").selection();
  auto first = selection.createRange();
  ASSERT_TRUE(first->findText(u"two"));
  auto second = selection.createRange();
  this->engine_.unload();
  EXPECT_TRUE(second->findText(u"one"));
  EXPECT_FALSE(first->findText(u"one two"));
}

// The search carries its own tables; on this machine it must fold as ICU does: nothing for
// a character no one sees, a full-width or half-width form as its plain form, then case.
TEST(CaseFolding, EveryCodePointFoldsAsIcuFoldsIt) {
  const auto units = [](char32_t c) {
    if (c < 0x10000) return Text(1, static_cast<char16_t>(c));
    return Text{static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
                static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
  };
  // The Windows build's ICU carries no compatibility data: the forms are held to it here.
  UErrorCode error = U_ZERO_ERROR;
  const UNormalizer2* nfkd = unorm2_getNFKDInstance(&error);
  if (U_FAILURE(error)) nfkd = nullptr;
  size_t unseen = 0, forms = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const Text folded = bh::html::CaseFoldedText::Fold(units(c));
    if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) {
      ASSERT_EQ(folded, Text()) << std::hex << static_cast<uint32_t>(c);
      ++unseen;
      continue;
    }
    char32_t plain = c;
    const int type = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_DECOMPOSITION_TYPE);
    if (type == U_DT_WIDE || type == U_DT_NARROW) {
      if (nfkd == nullptr) continue;
      UChar decomposed[4];
      ASSERT_EQ(unorm2_getRawDecomposition(nfkd, static_cast<UChar32>(c), decomposed, 4, &error),
                1);
      plain = decomposed[0];
      ++forms;
    }
    const auto icu =
        static_cast<char32_t>(u_foldCase(static_cast<UChar32>(plain), U_FOLD_CASE_DEFAULT));
    // One code unit for each original one, and a no-break space taken for a space.
    const char32_t expected = c == 0xA0 ? U' ' : (icu < 0x10000) == (c < 0x10000) ? icu : c;
    ASSERT_EQ(folded, units(expected)) << std::hex << static_cast<uint32_t>(c);
  }
  EXPECT_GT(unseen, 4000u);
  if (nfkd != nullptr) {
    EXPECT_GT(forms, 200u);
  }
}

// A code at every place of pages around the search's block sizes, and one cut short by
// the page's end, on backgrounds that make the search test a block for the code's first
// unit alone, for its first two, or for the first alone and then both; with the vector
// instructions and without.
TEST(PageSearch, FoldedFindGivesTheFirstPlaceAtOrAfterTheStart) {
  struct Background {
    const char* name;
    size_t seldom;  // the code's first unit every this many units, after x's
    size_t until;   // and from here on in every unit
  };
  const Background backgrounds[] = {
      {"first unit everywhere", 1, 0},
      {"no unit of the code", 0, Text::npos},
      {"first unit seldom", 701, Text::npos},
      {"first unit seldom, then everywhere", 701, 1500},
  };
  for (const std::u16string_view code : {u"B7", u"bB7", u"B7 z", u"Жв7"}) {
    for (const Background& background : backgrounds) {
      for (const size_t size : {code.size(), size_t{8}, size_t{9}, size_t{16}, size_t{17},
                                size_t{33}, size_t{41}, size_t{127}, size_t{128}, size_t{129},
                                size_t{130}, size_t{143}, size_t{145}, size_t{257}, size_t{3000}}) {
        Text ground(size, u'x');
        for (size_t k = 0; k < size; ++k)
          if (k >= background.until || (background.seldom != 0 && k % background.seldom == 0))
            ground[k] = code[0];
        std::vector<size_t> places;  // every place in a block of 128, and the last
        for (size_t at = 0; at + code.size() <= size; at += size > 300 ? 13 : 1)
          places.push_back(at);
        if (places.back() != size - code.size()) places.push_back(size - code.size());
        for (const size_t at : places) {
          SCOPED_TRACE(bh::ToUtf8(Text(code)) + " " + background.name + " " + std::to_string(size) +
                       " " + std::to_string(at));
          Text page = ground;
          page.replace(at, code.size(), code);
          Text cut = page.substr(0, at + code.size() - 1);
          const bh::html::CaseFoldedText folded(page), shorter(cut);
          const Text needle = bh::html::CaseFoldedText::Fold(code);
          const size_t first = bh::html::CaseFoldedText::Fold(page).find(needle);
          EXPECT_LE(first, at);
          for (const bool portable : {false, true}) {
            EXPECT_EQ(folded.find(needle, 0, portable), first) << portable;
            EXPECT_EQ(folded.find(needle, at, portable), at) << portable;
            EXPECT_EQ(folded.find(needle, at + 1, portable), Text::npos) << portable;
            EXPECT_EQ(shorter.find(needle, 0, portable), Text::npos) << portable;
          }
        }
      }
    }
  }
}

// An ASCII needle is looked for in the ASCII units of the folding alone: characters that
// fold to ASCII, that fold to a unit whose low byte is ASCII, pairs and lone halves of one.
TEST(PageSearch, AsciiNeedlesAreFoundWhereTheFoldedTextHasThem) {
  const std::u16string_view pages[] = {
      u"Group \u212A9 and \u017Ft, Z1\u00A0x",
      u"\u0162\u0163\u0141\u0142 c b \u0130i \uFF21a",
      u"\U0001041E\U00010446 \xD801 a\xDC1E \xD801",
      u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 k ks kc",
  };
  const std::u16string_view needles[] = {u"k", u"K9", u"st", u"z1 x", u"c", u"B",           u"ia",
                                         u"A", u"a",  u"kc", u"Z",    u"",  u"group \u212a"};
  for (const std::u16string_view page : pages) {
    const Text folded = bh::html::CaseFoldedText::Fold(page);
    std::string ascii;
    for (const char16_t c : folded) ascii += c < 0x80 ? static_cast<char>(c) : '\x80';
    EXPECT_EQ(bh::html::CaseFoldedText::FoldAscii(page), ascii) << bh::ToUtf8(Text(page));
    const bh::html::CaseFoldedText search(page);
    for (const std::u16string_view needle : needles) {
      const Text key = bh::html::CaseFoldedText::Fold(needle);
      for (size_t from = 0; from <= page.size() + 1; ++from) {
        const size_t expected = from > folded.size() ? Text::npos : folded.find(key, from);
        for (const bool portable : {false, true})
          EXPECT_EQ(search.find(needle, from, portable), expected)
              << bh::ToUtf8(Text(page)) << " / " << bh::ToUtf8(Text(needle)) << " from " << from;
      }
    }
  }
}

// ASCII is folded sixteen units at a time: any other unit, and the ends of the A-Z range,
// anywhere in or across such a block, and unit by unit.
TEST(PageSearch, AsciiFoldingAgreesWithTheFoldingAtEveryPlace) {
  const std::u16string_view odd[] = {u"\u212A", u"\u0162", u"\u00C9",   u"\U0001041E",
                                     u"\xD801", u"\u00A0", u"@[`{AZaz", u"\x7F\x80"};
  const std::u16string_view filler = u"Rotating Outages Information, Group B7 ZY@[`{ ";
  for (const std::u16string_view unit : odd) {
    for (size_t at = 0; at <= 33; ++at) {
      Text page(filler.substr(0, at));
      page += unit;
      page += filler.substr(at % 7, 33 - at);
      const Text folded = bh::html::CaseFoldedText::Fold(page);
      std::string ascii;
      for (const char16_t c : folded) ascii += c < 0x80 ? static_cast<char>(c) : '\x80';
      for (const bool portable : {false, true})
        EXPECT_EQ(bh::html::CaseFoldedText::FoldAscii(page, portable), ascii)
            << bh::ToUtf8(page) << (portable ? " without vectors" : "");
    }
  }
}

// A parsed page's text is folded from its UTF-8 (Utf8FoldingTest.cpp holds the fold to the
// old way), read as its decoding, and searched as the decoded text is.
TEST(PageSearch, TextKeptAsUtf8FoldsAndReadsAsItsDecoding) {
  const std::string pages[] = {
      "Rotating Outages Information \xC3\x89t\xC3\xA9 \xE2\x84\xAA"
      "9 \xF0\x90\x90\x80x",
      "\xE2\x82 cut \xF0\x90\x80z \xFF\xFE \xC0\xAF \xED\xA0\x80 \xE2\x82",
      "\xD0\x96\xD0\xB2\xD0\x96\xD0\xB2\xD0\x96\xD0\xB2"
      "7 all of it outside ASCII at the end "
      "\xD0\x96\xD0\xB2\xD0\x96",
      "Group \xE2\x84\xAA"
      "9 \xC5\xBFt Z1\xC2\xA0x \xF0\x90\x90\x80k \xE2\x82 K9 \xED\xA0\x80st \xFF z1 x",
      "",
  };
  for (const std::string& page : pages) {
    const Text decoded = bh::FromUtf8(page);
    EXPECT_EQ(bh::html::CaseFoldedText::FoldAsciiUtf8(page),
              bh::html::CaseFoldedText::FoldAscii(decoded))
        << page;
    const auto document = bh::html::PageTextDocument::FromUtf8(page, false);
    EXPECT_EQ(document->text(), decoded) << page;
    const bh::html::CaseFoldedText whole(decoded);
    const bh::html::CaseFoldedText parsed(std::make_shared<const std::string>(page));
    ASSERT_EQ(parsed.size(), whole.size()) << page;
    for (const std::u16string_view needle :
         {u"\u00E9t", u"k9", u"\u212A", u"\uFFFD", u"\u0436\u0432", u"st", u"z1 x", u"x k"})
      for (size_t from = 0; from <= decoded.size() + 1; ++from)
        EXPECT_EQ(parsed.find(needle, from), whole.find(needle, from)) << page << from;
  }
}

TEST(Utf8Decoding, SequencesCutBetweenPiecesAreCompleted) {
  const std::string input = "a\xC3\xBC\xE2\x82\xAC\xF0\x90\x90\x80z\xFF\xE2\x82!";
  bh::html::Utf8Decoder reference(bh::html::kUtf8);
  std::string whole;
  reference.decode(input, whole);
  reference.finish(whole);
  EXPECT_EQ(whole, "aü€𐐀z\uFFFD\uFFFD!");
  for (size_t cut = 0; cut <= input.size(); ++cut) {
    for (size_t cut2 = cut; cut2 <= input.size(); ++cut2) {
      bh::html::Utf8Decoder decoder(bh::html::kUtf8);
      std::string out;
      decoder.decode(input.substr(0, cut), out);
      decoder.decode(input.substr(cut, cut2 - cut), out);
      decoder.decode(input.substr(cut2), out);
      decoder.finish(out);
      EXPECT_EQ(out, whole) << cut << " " << cut2;
    }
  }
  bh::html::Utf8Decoder truncated(bh::html::kUtf8);
  std::string out;
  truncated.decode("x\xE2\x82", out);
  truncated.finish(out);
  EXPECT_EQ(out, "x\uFFFD");
}

// Characters beyond the first plane, in charsets that give them as two code units: a
// pair cut by a piece, or by the converter's output buffer, stays one character.
TEST(Utf8Decoding, CharactersBeyondTheFirstPlaneSurvivePiecesAndBufferEnds) {
  const std::string expected = std::string(8191, 'a') + "\U00010400z";
  struct Case {
    const char* charset;
    std::string bytes;
  };
  const auto units = [](const std::u16string& text, bool big) {
    std::string out;
    for (const char16_t u : text) {
      const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
      out += big ? std::string{hi, lo} : std::string{lo, hi};
    }
    return out;
  };
  const std::u16string text = std::u16string(8191, u'a') + u"\U00010400z";
  std::string utf32;
  for (const char c : std::string(8191, 'a')) utf32 += std::string{c, 0, 0, 0};
  utf32 += std::string("\x00\x04\x01\x00z\0\0\0", 8);
  const Case cases[] = {
      {bh::html::kUtf16Le, units(text, false)},
      {bh::html::kUtf16Be, units(text, true)},
      {"gb18030", std::string(8191, 'a') + "\x90\x30\xE7\x34z"},
      {"utf-32le", utf32},
  };
  for (const auto& c : cases) {
    for (const size_t piece : {size_t{1}, size_t{2}, size_t{3}, size_t{4096}, c.bytes.size()}) {
      SCOPED_TRACE(std::string(c.charset) + " " + std::to_string(piece));
      bh::html::Utf8Decoder decoder(c.charset);
      std::string out;
      for (size_t at = 0; at < c.bytes.size(); at += piece)
        decoder.decode(c.bytes.substr(at, piece), out);
      decoder.finish(out);
      EXPECT_EQ(out, expected);
    }
  }
  // A lead unit the input never completes is still replaced.
  bh::html::Utf8Decoder cut(bh::html::kUtf16Le);
  std::string out;
  cut.decode(std::string("x\0\x01\xD8", 4), out);
  cut.finish(out);
  EXPECT_EQ(out, "x\uFFFD");
}

// The page decoder and the settings decoder replace bad bytes by the same rule.
TEST(Utf8Decoding, BadBytesAreReplacedAsTheTextCodecReplacesThem) {
  for (const std::string bytes :
       {"a\xF0\x90\x80z", "\xE2\x82\xE2\x82\xAC", "\xC0\xAF\xED\xA0\x80",
        "\xF4\x90\x80\x80\xE0\x80", "\xF1\x80\x80\xE1\x80\xC2x\xE2\x82"}) {
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
      bh::html::Utf8Decoder decoder(bh::html::kUtf8);
      std::string out;
      decoder.decode(bytes.substr(0, cut), out);
      decoder.decode(bytes.substr(cut), out);
      decoder.finish(out);
      EXPECT_EQ(bh::FromUtf8(out), bh::FromUtf8(bytes)) << bytes << " " << cut;
    }
  }
}

}  // namespace
