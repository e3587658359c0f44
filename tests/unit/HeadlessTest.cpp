#include <gtest/gtest.h>

#include <sstream>

#include "app/headless/HeadlessCommands.h"
#include "platform/headless/HeadlessLog.h"
#include "platform/headless/HeadlessMessageBoxes.h"
#include "tests/support/InLanguage.h"
#include "tests/support/SimHarness.h"

namespace bh::test {
namespace {

TEST(HeadlessLog, LocalTimeInIso8601WithItsOffset) {
  const LocalTime t{2027, 1, 4, 9, 5, 7};
  struct Case {
    int offsetMinutes;
    const char* text;
  };
  for (const Case& c :
       {Case{0, "2027-01-04T09:05:07+00:00"}, Case{60, "2027-01-04T09:05:07+01:00"},
        Case{-210, "2027-01-04T09:05:07-03:30"}, Case{345, "2027-01-04T09:05:07+05:45"}})
    EXPECT_EQ(Iso8601(t, c.offsetMinutes), c.text);
  std::ostringstream out;
  HeadlessLog(out, [] { return std::string("T"); }).line(u"Group K\u00c412 alert!");
  HeadlessLog(out, nullptr).line(u"   Trying again...");
  EXPECT_EQ(out.str(),
            "T Group K\xc3\x84"
            "12 alert!\n   Trying again...\n");
}

TEST(HeadlessBoxes, EachBoxIsOneLineAndAnswersItself) {
  std::vector<Text> lines;
  HeadlessMessageBoxes boxes([&lines](const Text& line) { lines.push_back(line); });
  EXPECT_EQ(boxes.MsgBox(u"Attention!\r\nCircuit K12\r\n", MsgButtons::YesNo, MsgIcon::Critical,
                         Text(u"Brownhorn Alert!")),
            MsgAnswer::No);
  EXPECT_EQ(boxes.MsgBox(u"--Timer Event--\r\n5 - failed\nlast\rend", MsgButtons::Ok, MsgIcon::None,
                         std::nullopt),
            MsgAnswer::Ok);
  EXPECT_EQ(lines,
            (std::vector<Text>{u"[Brownhorn Alert!] Attention! / Circuit K12 /  (answered No)",
                               u"[Brownhorn] --Timer Event-- / 5 - failed / last / end"}));
  InLanguage uk("uk");
  lines.clear();
  boxes.MsgBox(u"Увага!", MsgButtons::YesNo, MsgIcon::Critical, Text(u"Тривога Brownhorn!"));
  EXPECT_EQ(lines, std::vector<Text>{u"[Тривога Brownhorn!] Увага! (відповідь «Ні»)"});
}

TEST(Configure, RefusesWhatTheWindowWouldNotSave) {
  struct Case {
    std::vector<std::string> args;
    const char* why;  // nullptr: accepted
  };
  std::vector<std::string> fifteen = {"http://x"};
  for (int i = 0; i < 15; ++i) fifteen.push_back("C" + std::to_string(i));
  const std::vector<Case> cases = {
      {{"http://x", "K12"}, nullptr},
      {{"http://x", "K12", "--interval", "5 minutes", "--net-send=on"}, nullptr},
      {{"http://x", "--", "-K12"}, nullptr},
      {{}, "URL is missing"},
      {{"http://x"}, "no circuit code"},
      {{"http://x", "K12", "   "}, "code 2 is empty"},
      {{"http://x", "K12", "--interval", "5 minute"}, "no interval"},
      {{"http://x", "K12", "--interval"}, "needs a value"},
      {{"http://x", "K12", "--net-send", "yes"}, "on or off"},
      {{"http://x", "K12", "--colour"}, "unknown option"},
      {fifteen, "at most 14"},
  };
  for (const Case& c : cases) {
    std::ostringstream err;
    const auto request = headless::ParseConfigure(c.args, err);
    if (c.why == nullptr) {
      EXPECT_TRUE(request) << err.str();
    } else {
      EXPECT_FALSE(request) << c.why;
      EXPECT_NE(err.str().find(c.why), std::string::npos) << err.str();
    }
  }
  std::ostringstream err;
  const auto request =
      headless::ParseConfigure({"http://x", " K12 ", "--", "-B7", "--net-send"}, err);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->codes, (std::vector<std::string>{"K12", "-B7", "--net-send"}));
}

class ConfigureTest : public ::testing::Test {
 protected:
  headless::SystemParts parts() {
    const std::u8string path = folder.path().u8string();
    return {os, *files, clock, regional, FromUtf8(std::string(path.begin(), path.end()))};
  }
  int configure(const std::vector<std::string>& args) {
    std::ostringstream err;
    const auto request = headless::ParseConfigure(args, err);
    if (!request) return -1;
    out.str("");
    return headless::RunConfigure(parts(), *request, out, err);
  }

  TempFolder folder;
  std::unique_ptr<FileSystem> files = MakeLocalFileSystem();
  std::vector<std::string> events;
  sim::SimEvents simEvents{[this](const std::string& e) { events.push_back(e); }};
  sim::SimOsCalls os{simEvents};
  sim::SimClock clock;
  sim::UsRegionalFormat regional;
  std::ostringstream out;
};

TEST_F(ConfigureTest, WritesThroughTheWindowAndReplacesEveryEarlierCode) {
  ASSERT_EQ(configure({"http://127.0.0.1/a", "K12", " B7 ", "C3", "--interval", "10 minutes",
                       "--net-send", "on"}),
            0);
  EXPECT_EQ(folder.read("Settings.ini"),
            SettingsBytes({"http://127.0.0.1/a", "10 minutes", "on", "K12", "B7", "C3"}));
  // Fewer codes, no interval or broadcast named: the rest stays as saved.
  ASSERT_EQ(configure({"http://127.0.0.1/b", "D4"}), 0);
  EXPECT_EQ(folder.read("Settings.ini"),
            SettingsBytes({"http://127.0.0.1/b", "10 minutes", "on", "D4"}));
  EXPECT_NE(out.str().find("Code:      D4\n"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("K12"), std::string::npos) << out.str();
  // Nothing is watched, so nothing is loaded.
  for (const auto& e : events) EXPECT_EQ(e.find("navigate"), std::string::npos) << e;
}

TEST_F(ConfigureTest, ASettingsFileItCannotReadIsLeftAlone) {
  folder.write("Settings.ini", "\"http://x\"\r\n");
  std::ostringstream err;
  const auto request = headless::ParseConfigure({"http://127.0.0.1/a", "K12"}, err);
  ASSERT_TRUE(request);
  EXPECT_EQ(headless::RunConfigure(parts(), *request, out, err), headless::kFault);
  EXPECT_EQ(folder.read("Settings.ini"), "\"http://x\"\r\n");
  EXPECT_NE(err.str().find("nothing was changed"), std::string::npos) << err.str();
  std::ostringstream shown;
  EXPECT_EQ(headless::RunShowSettings(parts(), shown, err), headless::kFault);
}

// The labels follow the language, padded to the longest of them in characters; the values
// stay as the files hold them.
TEST_F(ConfigureTest, ShownInTheUsersLanguageWithTheValuesAsSaved) {
  ASSERT_EQ(configure({"http://127.0.0.1/a", "K12", "--interval", "10 minutes"}), 0);
  InLanguage uk("uk");
  std::ostringstream shown, err;
  ASSERT_EQ(headless::RunShowSettings(parts(), shown, err), 0) << err.str();
  for (const char* line : {"URL:           http://127.0.0.1/a\n", "Інтервал:      10 minutes\n",
                           "Розсилка:      off", "Код:           K12\n"})
    EXPECT_NE(shown.str().find(line), std::string::npos) << line << "\n" << shown.str();
  EXPECT_EQ(shown.str().rfind("Налаштування:  ", 0), 0u) << shown.str();
}

}  // namespace
}  // namespace bh::test
