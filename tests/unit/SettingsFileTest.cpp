#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Failure.h"
#include "persist/NetSendFormat.h"
#include "persist/Persistence.h"
#include "persist/SettingsFormat.h"
#include "tests/support/SimHarness.h"

namespace bh::test {
namespace {

const std::string kDefaultUrl = "http://www.hlu.example/waterandpower/outageinfo.asp";

class SettingsFileTest : public ::testing::Test, public SimHarness {
 protected:
  void SetUp() override { load(); }
  void save() { form().persist.SaveSettingsFile(); }
};

TEST_F(SettingsFileTest, OnlyMarkedBoxesAreWrittenInIndexOrder) {
  ui().txtGroup(5).userReplaceText(u"E5", 2);
  ui().txtGroup(2).userReplaceText(u"C3,1", 4);
  ui().txtGroup(9).setTag(u"0");  // a box that was never edited, whatever it shows
  save();
  EXPECT_EQ(folder.read("Settings.ini"),
            SettingsBytes({kDefaultUrl, "30 seconds", "off", "C3,1", "E5"}));
}

TEST_F(SettingsFileTest, NetSendHoldsTheTextAsUtf16LowByteFirst) {
  struct Case {
    std::u16string text;
    std::string bytes;
  };
  for (const auto& c : std::vector<Case>{{u"abc", std::string("a\0b\0c\0", 6)},
                                         {u"", ""},
                                         {u"\r\n\u20ac", std::string("\r\0\n\0\xac\x20", 6)}}) {
    ui().txtNetSend.setText(c.text);
    save();
    EXPECT_EQ(folder.read("NetSend.ini"), c.bytes);
    EXPECT_EQ(DecodeNetSend(c.bytes), c.text);
  }
}

TEST_F(SettingsFileTest, DefaultWarningIsSavedAs256Bytes) {
  save();
  EXPECT_EQ(folder.read("NetSend.ini").size(), 256u);
  EXPECT_EQ(EncodeNetSend(Persistence::DefaultBroadcastText()), folder.read("NetSend.ini"));
}

TEST_F(SettingsFileTest, ALongerEarlierTextLeavesNothingBehind) {
  ui().txtNetSend.setText(std::u16string(500, u'x'));
  save();
  ui().txtNetSend.setText(u"short");
  save();
  EXPECT_EQ(folder.read("NetSend.ini").size(), 10u);
}

TEST_F(SettingsFileTest, FailedSaveHaltsTheWatchReportsAndLeavesBothFilesWhole) {
  ui().txtNetSend.setText(u"kept");
  startWatch();
  const std::string settings = folder.read("Settings.ini");
  const std::string netSend = folder.read("NetSend.ini");
  files.setWritesFail(true);
  takeEvents();
  ui().txtNetSend.setText(u"new text");
  save();
  const auto boxes = eventsWith("msgbox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(
      boxes[0].find(
          R"("text":"--SaveSettingsFile--\r\n13 - Permission denied","title":"Brownhorn","buttons":"ok","icon":"none")"),
      std::string::npos);
  EXPECT_FALSE(state().blnChecking);
  EXPECT_FALSE(ui().Timer1.enabled());
  EXPECT_EQ(ui().cmdStart.caption(), u"&Stop");
  EXPECT_EQ(folder.read("Settings.ini"), settings);
  EXPECT_EQ(folder.read("NetSend.ini"), netSend);
  files.setWritesFail(false);
  save();
  EXPECT_EQ(DecodeNetSend(folder.read("NetSend.ini")), u"new text");
}

TEST_F(SettingsFileTest, NoTemporaryFileSurvivesASaveOrAFailedOne) {
  save();
  files.setWritesFail(true);
  save();
  auto names = folder.names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"NetSend.ini", "Options.ini", "Settings.ini"}));
}

TEST(SettingsFormat, ValuesReadBackAsWritten) {
  const std::vector<std::u16string> values = {u"http://x.example/a,b", u"", u"say \"hi\"",
                                              u"caf\u00e9", u" padded "};
  std::string bytes;
  for (const auto& v : values) bytes += EncodeSettingsLine(v);
  QuotedValueReader reader(bytes);
  for (const auto& v : values) EXPECT_EQ(reader.next(), v);
  EXPECT_TRUE(reader.atEnd());
  EXPECT_THROW(reader.next(), Failure);
}

TEST(SettingsFormat, FilesOfTheOldEditionAndHandEditsAreRead) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::u16string> values;
  };
  const std::vector<Case> cases = {
      {"Windows-1252", "\"caf\xe9\"\r\n\"\x80\"\r\n", {u"caf\u00e9", u"\u20ac"}},
      {"LF line ends", "\"a\"\n\"b\"\n", {u"a", u"b"}},
      {"no quotes", "  http://x.example/ \r\n5 minutes\r\n", {u"http://x.example/", u"5 minutes"}},
      {"unclosed quote", "\"abc\r\n", {u"abc"}},
      {"blank lines between and after", "\"a\"\r\n\r\n  \r\n\"b\"\r\n\r\n", {u"a", u"b"}},
      {"no final line end", "\"a\"\r\n\"b\"", {u"a", u"b"}},
      {"UTF-8 byte-order mark", "\xef\xbb\xbf\"a\"\r\n", {u"a"}},
      {"UTF-16 LE with its mark",
       std::string("\xff\xfe\"\0\xe9\0\"\0\r\0\n\0B\0"
                   "7\0",
                   16),
       {u"\u00e9", u"B7"}},
      {"UTF-16 BE with its mark",
       std::string("\xfe\xff\0\"\x20\xac\0\"\0\n\0B", 12),
       {u"\u20ac", u"B"}},
      {"UTF-16 pair, lone surrogate, odd end",
       std::string("\xff\xfe\x3d\xd8\x00\xde\x00\xdc\n\0x", 11),
       {u"\U0001F600\uFFFD", u"\uFFFD"}},
  };
  for (const auto& c : cases) {
    QuotedValueReader reader(c.bytes);
    std::vector<std::u16string> read;
    while (!reader.atEnd()) read.push_back(reader.next());
    EXPECT_EQ(read, c.values) << c.name;
  }
}

// What a restore reads, a save writes so that the next restore reads the same again.
TEST(SettingsFormat, RestoreSaveRestoreReachesAFixedPoint) {
  const std::vector<std::string> files = {
      "\"a\"b\"\r\n\"\r\n x\" \r\n\"\"\"\r\n",
      std::string("\xff\xfe\x00\xd8\"\0\n\0\x00\xdc", 10),
      std::string("\xfe\xff\xd8\x3d\xde\x00\0\n\0\0", 10),
      "\xef\xbb\xbf\xef\xbb\xbf\"v\"\r\n\x80\xff\r\n",
      std::string("\"\0\"\r\n\t\r\n\"\t\"\r\n", 11),
  };
  for (const auto& bytes : files) {
    const auto values = ReadSettingsValues(bytes);
    EXPECT_EQ(ReadSettingsValues(WriteSettingsValues(values)), values)
        << testing::PrintToString(bytes);
  }
}

TEST(NetSendFormat, AnOddLengthEndsInACharacterWithAZeroHighByte) {
  EXPECT_EQ(DecodeNetSend(std::string("a\0b\0c\0d", 7)), u"abcd");
  EXPECT_EQ(DecodeNetSend(std::string("\x01", 1)), u"\x0001");
}

}  // namespace
}  // namespace bh::test
