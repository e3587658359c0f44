#include <gtest/gtest.h>

#include "platform/Text.h"

namespace bh {
namespace {

TEST(TextCodec, Utf8RoundTripsEveryPlane) {
  const Text text = u"B7 \u00e9\u20ac \U0001F50C";
  EXPECT_TRUE(IsValidUtf8(ToUtf8(text)));
  EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
}

TEST(TextCodec, InvalidUtf8IsDetectedAndReplaced) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  for (const auto& c : std::vector<Case>{{"plain", true},
                                         {"caf\xc3\xa9", true},
                                         {"caf\xe9", false},       // Windows-1252 é
                                         {"\xc0\xaf", false},      // overlong
                                         {"\xed\xa0\x80", false},  // a surrogate
                                         {"\xe2\x82", false}}) {   // cut short
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
  }
  EXPECT_EQ(FromUtf8("a\xe9z"), u"a\uFFFDz");
}

// One U+FFFD for each maximal subpart of an ill-formed sequence, as browsers decode.
TEST(TextCodec, BadUtf8GivesOneReplacementPerMaximalSubpart) {
  const struct {
    std::string bytes;
    Text text;
  } cases[] = {
      {"a\xF0\x90\x80z", u"a\uFFFDz"},            // a four-byte sequence cut short
      {"\xE2\x82", u"\uFFFD"},                    // cut by the end
      {"\xE2\x82\xE2\x82\xAC", u"\uFFFD\u20AC"},  // cut by the next sequence
      {"\xC0\xAF", u"\uFFFD\uFFFD"},              // never a lead byte
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},    // a surrogate: the second byte is out of range
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},            // overlong
      {"\xF1\x80\x80\xE1\x80\xC2x", u"\uFFFD\uFFFD\uFFFDx"},
      {"\xFF\xF0\x9F\x94\x8C", u"\uFFFD\U0001F50C"},
  };
  for (const auto& c : cases) EXPECT_EQ(FromUtf8(c.bytes), c.text) << c.bytes;
}

// ASCII is widened sixteen bytes at a time: a sequence anywhere in or across such a block
// decodes as it does alone, with the vector instructions and without.
TEST(TextCodec, SequencesDecodeAlikeAtEveryPlaceAmongAscii) {
  const struct {
    std::string bytes;
    Text text;
  } cases[] = {
      {"\xC3\xA9", u"\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x94\x8C", u"\U0001F50C"},
      {"\xE2\x82", u"\uFFFD"},
      {"\xFF", u"\uFFFD"},
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"\x7F\x01", u"\u007F\u0001"},
  };
  for (const auto& c : cases) {
    for (size_t at = 0; at <= 33; ++at) {
      const std::string before(at, 'a'), after(33 - at, 'Z');
      const Text expected = Text(at, u'a') + c.text + Text(33 - at, u'Z');
      EXPECT_EQ(FromUtf8(before + c.bytes + after), expected) << c.bytes << " at " << at;
      EXPECT_EQ(bh::FromUtf8Portable(before + c.bytes + after), expected)
          << c.bytes << " at " << at << " without vectors";
    }
  }
}

TEST(TextCodec, Windows1252MapsTheHighRange) {
  EXPECT_EQ(FromWindows1252("\x80\x93\x94\xe9\x81"), u"\u20ac\u201c\u201d\u00e9\u0081");
}

TEST(TextCodec, LoneSurrogateBecomesReplacementInUtf8) {
  EXPECT_EQ(ToUtf8(Text(1, char16_t(0xD800))), "\xef\xbf\xbd");
}

}  // namespace
}  // namespace bh
