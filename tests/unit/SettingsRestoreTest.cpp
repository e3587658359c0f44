#include <gtest/gtest.h>

#include "tests/support/InLanguage.h"
#include "tests/support/SimHarness.h"

namespace bh::test {
namespace {

const std::string kDefaultUrl = "http://www.hlu.example/waterandpower/outageinfo.asp";

class RestoreHarness : public SimHarness {
 public:
  explicit RestoreHarness(const std::optional<std::string>& settings) {
    if (settings) folder.write("Settings.ini", *settings);
    load();
  }
};

TEST(SettingsRestore, NoFileGivesTheDefaultsAndAnEmptyLog) {
  RestoreHarness h(std::nullopt);
  EXPECT_EQ(ToUtf8(h.ui().txtURL.text()), kDefaultUrl);
  EXPECT_EQ(h.state().strInterval, u"30 seconds");
  EXPECT_EQ(h.state().strNetSend, u"off");
  EXPECT_EQ(h.ui().chkNetSend.value(), 0);
  EXPECT_EQ(h.ui().txtStatus.text(), u"");
  EXPECT_FALSE(h.state().blnAutoStart);
  EXPECT_EQ(h.state().strSettingsFile, FromUtf8(h.folder.file("Settings.ini")));
  EXPECT_TRUE(h.eventsWith("stop").empty());
}

TEST(SettingsRestore, AChangedUrlStopsOnceAndTheSaveInsideWritesNothing) {
  const std::string file = SettingsBytes({"http://other.example/", "5 minutes", "on", "B7"});
  RestoreHarness h(file);
  EXPECT_EQ(h.logLines(),
            (std::vector<std::u16string>{u"Stopped Checking...", u"Check interval now 5 minutes"}));
  EXPECT_EQ(h.eventsWith("\"stop\"").size(), 1u);
  EXPECT_EQ(h.folder.read("Settings.ini"), file);
  EXPECT_EQ(h.ui().cmdStart.caption(), u"&Start");
  EXPECT_TRUE(h.ui().mnuInt(2).checked());
  EXPECT_FALSE(h.ui().mnuInt(0).checked());
  EXPECT_EQ(h.ui().chkNetSend.value(), 1);
  EXPECT_EQ(h.state().strNetSend, u"on");
}

TEST(SettingsRestore, TheSavedUrlEqualToTheBoxRunsNoReaction) {
  RestoreHarness h(SettingsBytes({kDefaultUrl, "30 seconds", "off"}));
  EXPECT_EQ(h.ui().txtStatus.text(), u"--Check interval now 30 seconds\r\n");
  EXPECT_TRUE(h.eventsWith("stop").empty());
}

TEST(SettingsRestore, IntervalAndOptionAreComparedExactly) {
  struct Case {
    std::string interval, option;
    std::u16string strInterval, strNetSend;
    int checkedItem;  // -1: the menu keeps its first item
    bool logged;
  };
  const std::vector<Case> cases = {
      {"10 minutes", "on", u"10 minutes", u"on", 3, true},
      {"5 Minutes", "On", u"5 Minutes", u"off", -1, false},
      {"45 minutes", "", u"45 minutes", u"off", -1, false},
      {"", "yes", u"", u"off", -1, false},
  };
  for (const auto& c : cases) {
    RestoreHarness h(SettingsBytes({kDefaultUrl, c.interval, c.option}));
    EXPECT_EQ(h.state().strInterval, c.strInterval);
    EXPECT_EQ(h.state().strNetSend, c.strNetSend);
    EXPECT_EQ(h.ui().mnuInt(c.checkedItem < 0 ? 0 : static_cast<int16_t>(c.checkedItem)).checked(),
              true);
    EXPECT_EQ(h.ui().txtStatus.text().empty(), !c.logged) << c.interval;
    h.form().persist.SaveSettingsFile();
    EXPECT_EQ(h.folder.read("Settings.ini"),
              SettingsBytes({kDefaultUrl, c.interval, ToUtf8(c.strNetSend)}));
  }
}

TEST(SettingsRestore, CodesFillBoxesFromZeroAndOnlyFourteenAreRead) {
  std::vector<std::string> values = {kDefaultUrl, "30 seconds", "off"};
  for (int i = 0; i < 20; ++i) values.push_back("G" + std::to_string(i));
  RestoreHarness h(SettingsBytes(values));
  for (int16_t i = 0; i < 14; ++i) {
    EXPECT_EQ(ToUtf8(h.ui().txtGroup(i).text()), "G" + std::to_string(i));
    EXPECT_EQ(h.ui().txtGroup(i).tag(), u"1");
  }
  EXPECT_TRUE(h.state().blnAutoStart);
  h.form().persist.SaveSettingsFile();
  values.resize(3 + 14);
  EXPECT_EQ(h.folder.read("Settings.ini"), SettingsBytes(values));
}

TEST(SettingsRestore, AnEmptyCodeLineStaysUnmarkedButArmsTheUnattendedStart) {
  struct Case {
    std::vector<std::string> codes;
    std::vector<std::u16string> tags;
  };
  // The first case holds nothing but the empty line, so nothing else can arm the start.
  for (const auto& c : std::vector<Case>{{{""}, {u"0"}}, {{"", " C3 , x "}, {u"0", u"1"}}}) {
    std::vector<std::string> values = {kDefaultUrl, "30 seconds", "off"};
    values.insert(values.end(), c.codes.begin(), c.codes.end());
    RestoreHarness h(SettingsBytes(values));
    SCOPED_TRACE(c.codes.size());
    for (size_t i = 0; i < c.tags.size(); ++i)
      EXPECT_EQ(h.ui().txtGroup(static_cast<int16_t>(i)).tag(), c.tags[i]);
    EXPECT_TRUE(h.state().blnAutoStart);
    EXPECT_FALSE(h.ui().window.visible());
    EXPECT_TRUE(h.ui().Timer1.enabled());
  }
}

TEST(SettingsRestore, AFileEndingEarlyShowsTheBoxAndEndsStartUp) {
  RestoreHarness h(SettingsBytes({"http://other.example/", "30 seconds"}));
  const auto boxes = h.eventsWith("msgbox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(
      boxes[0].find(
          R"("text":"--Form Load--\r\nSettings.ini file Error!\r\n62 - Input past end of file")"),
      std::string::npos);
  EXPECT_TRUE(h.ui().window.visible());
  EXPECT_TRUE(h.ui().cmdStart.enabled());
  EXPECT_TRUE(h.ui().chkNetSend.enabled());
  EXPECT_TRUE(h.state().strNetSendFile.empty());
  EXPECT_TRUE(h.eventsWith("helpfile").empty());
  EXPECT_EQ(h.folder.read("Settings.ini"), SettingsBytes({"http://other.example/", "30 seconds"}));
}

// Start-up ended before it named the broadcast file: the save writes the settings, leaves
// the broadcast file alone and reports no failure it did not have.
TEST(SettingsRestore, SaveAfterAnEarlyEndWritesTheSettingsAndLeavesTheBroadcastFile) {
  struct Case {
    std::string settings, saved;
  };
  const std::vector<Case> cases = {
      {SettingsBytes({kDefaultUrl, "30 seconds"}), SettingsBytes({kDefaultUrl, "30 seconds", ""})},
      {"", SettingsBytes({kDefaultUrl, "", ""})},
  };
  for (const auto& [settings, saved] : cases) {
    RestoreHarness h(settings);
    h.folder.write("NetSend.ini", std::string("m\0", 2));
    h.form().persist.SaveSettingsFile();
    EXPECT_EQ(h.folder.read("Settings.ini"), saved);
    EXPECT_EQ(h.folder.read("Settings.ini.bad"), settings);
    EXPECT_EQ(h.folder.read("NetSend.ini"), std::string("m\0", 2));
    EXPECT_TRUE(h.eventsWith("--SaveSettingsFile--").empty());
  }
}

TEST(SettingsRestore, TheBoxIsInTheUsersLanguageButItsLabel) {
  InLanguage uk("uk");
  RestoreHarness h(SettingsBytes({"http://other.example/", "30 seconds"}));
  const auto boxes = h.eventsWith("msgbox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find(R"("text":"--Form Load--\r\nПомилка файлу Settings.ini!\r\n62 - )"
                          R"(Спроба читання за кінцем файлу")"),
            std::string::npos)
      << boxes[0];
}

}  // namespace
}  // namespace bh::test
