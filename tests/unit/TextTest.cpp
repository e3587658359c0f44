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
                                         {"caf\xe9", false},            // Windows-1252 é
                                         {"\xc0\xaf", false},           // overlong
                                         {"\xed\xa0\x80", false},       // a surrogate
                                         {"\xe2\x82", false}}) {        // cut short
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
  }
  EXPECT_EQ(FromUtf8("a\xe9z"), u"a\uFFFDz");
}

TEST(TextCodec, Windows1252MapsTheHighRange) {
  EXPECT_EQ(FromWindows1252("\x80\x93\x94\xe9\x81"), u"\u20ac\u201c\u201d\u00e9\u0081");
}

TEST(TextCodec, LoneSurrogateBecomesReplacementInUtf8) {
  EXPECT_EQ(ToUtf8(Text(1, char16_t(0xD800))), "\xef\xbf\xbd");
}

}  // namespace
}  // namespace bh
