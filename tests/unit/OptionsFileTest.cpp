// The named settings: a file that a newer copy, a hand edit or a damaged disk may have
// written, and that a save must not cost the user anything of.
#include <gtest/gtest.h>

#include <algorithm>

#include "persist/OptionsFormat.h"
#include "tests/support/SimHarness.h"

namespace bh::test {
namespace {

TEST(OptionsFormat, ReadsWhatItUnderstandsAndListsTheRest) {
  struct Case {
    const char* name;
    std::string file;
    WatchOptions expected;
    std::vector<size_t> damagedLines;
  };
  const WatchOptions defaults;
  WatchOptions planned;
  planned.heading = u"Planned Power Outage";
  planned.wholeCodes = true;
  WatchOptions ukrainian;
  ukrainian.heading = u"\u0413\u0420\u0410\u0424\u0406\u041a";
  const std::vector<Case> cases = {
      {"empty", "", defaults, {}},
      {"all set, spaces and CR LF",
       "[page]\r\n  heading =  Planned Power Outage \r\nwhole codes=on\r\n[alert]\r\nrepeat alarm "
       "= off\r\n",
       planned,
       {}},
      {"UTF-8 with its mark",
       "\xEF\xBB\xBF[page]\nheading = \xD0\x93\xD0\xA0\xD0\x90\xD0\xA4\xD0\x86"
       "\xD0\x9A\n",
       ukrainian,
       {}},
      {"a key of another section is not ours", "[alert]\nheading = Elsewhere\n", defaults, {}},
      {"damaged lines skipped, the rest read",
       "[page]\nno equals sign\nheading = Planned Power Outage\n[broken\n= no key\n"
       "whole codes = on\n\xFF\xFE\n",
       planned,
       {2, 4, 5, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OptionsDocument document = OptionsDocument::Parse(c.file);
    std::vector<size_t> lines;
    for (const auto& d : document.damage()) lines.push_back(d.line);
    EXPECT_EQ(lines, c.damagedLines);
    const WatchOptions read = ReadWatchOptions(document);
    EXPECT_EQ(read.heading, c.expected.heading);
    EXPECT_EQ(read.wholeCodes, c.expected.wholeCodes);
    EXPECT_EQ(read.repeatAlarm, c.expected.repeatAlarm);
  }
}

TEST(OptionsFormat, AValueNotUnderstoodKeepsItsDefaultAndIsReported) {
  std::vector<std::string> damage;
  const WatchOptions read = ReadWatchOptions(
      OptionsDocument::Parse("[page]\nheading =\nwhole codes = yes\n[alert]\nrepeat alarm = on\n"),
      &damage);
  EXPECT_EQ(read.heading, DefaultHeading());
  EXPECT_FALSE(read.wholeCodes);
  EXPECT_TRUE(read.repeatAlarm);
  EXPECT_EQ(damage.size(), 2u);
}

TEST(OptionsFormat, ASaveChangesOnlyItsValuesAndKeepsEverythingElse) {
  const std::string file =
      "# my utility\r\n[page]\r\nheading = Old\r\nfuture key = kept\r\n\r\n[newer section]\r\n"
      "x = 1\r\n";
  OptionsDocument document = OptionsDocument::Parse(file);
  WatchOptions options;
  options.heading = u"Maintenance Outage Schedule";
  options.repeatAlarm = true;
  WriteWatchOptions(options, document);
  EXPECT_EQ(document.write(),
            "# my utility\r\n[page]\r\nheading = Maintenance Outage Schedule\r\nfuture key = "
            "kept\r\nwhole codes = off\r\n\r\n[newer section]\r\nx = 1\r\n\r\n[alert]\r\n"
            "repeat alarm = on\r\n");
  // Written again unchanged, the file stays byte for byte.
  OptionsDocument again = OptionsDocument::Parse(document.write());
  WriteWatchOptions(options, again);
  EXPECT_EQ(again.write(), document.write());
}

class OptionsFileTest : public SimHarness, public ::testing::Test {};

TEST_F(OptionsFileTest, AFileOfAnOlderCopyIsAbsentAndReadsAsTheDefaults) {
  load();
  EXPECT_EQ(state().options.heading, DefaultHeading());
  EXPECT_FALSE(state().options.wholeCodes);
  EXPECT_FALSE(state().options.repeatAlarm);
  EXPECT_EQ(ui().txtStatus.text(), u"");
  form().persist.SaveSettingsFile();
  EXPECT_EQ(folder.read("Options.ini"),
            "[page]\r\nheading = Rotating Outages Information\r\nwhole codes = off\r\n\r\n"
            "[alert]\r\nrepeat alarm = off\r\n");
}

TEST_F(OptionsFileTest, DamagedLinesAreLoggedSkippedAndKeptAsABadCopy) {
  const std::string file = "[page]\nheading = Planned Power Outage\ngarbage\nwho = me\n";
  folder.write("Options.ini", file);
  load();
  EXPECT_EQ(state().options.heading, u"Planned Power Outage");
  EXPECT_EQ(
      logLines(),
      (std::vector<std::u16string>{u"Options.ini: line 3 is not a key = value line, ignored."}));
  form().persist.SaveSettingsFile();
  EXPECT_EQ(folder.read("Options.ini.bad"), file);
  const std::string saved = folder.read("Options.ini");
  EXPECT_NE(saved.find("heading = Planned Power Outage\r\nwho = me\r\n"), std::string::npos)
      << saved;
  EXPECT_EQ(saved.find("garbage"), std::string::npos);
}

TEST_F(OptionsFileTest, AnUnreadableFileIsLeftAloneAndTheWatchGoesOn) {
  folder.write("Options.ini", "[page]\nheading = Mine\n");
  files.setReadFails(folder.file("Options.ini"));
  load();
  EXPECT_EQ(logLines(), (std::vector<std::u16string>{u"Options.ini cannot be read "
                                                     u"(Input/output error); it is left as it "
                                                     u"is."}));
  form().persist.SaveSettingsFile();
  EXPECT_TRUE(eventsWith("msgbox").empty());
  EXPECT_EQ(folder.read("Options.ini"), "[page]\nheading = Mine\n");
  EXPECT_TRUE(folder.has("Settings.ini"));
}

TEST_F(OptionsFileTest, WhereTheProgramFolderIsNotTheUsersNothingIsWrittenBesideIt) {
  const TempFolder user;
  toolkit.setSettingsFolder(FromUtf8(user.file("")).substr(0, user.file("").size() - 1));
  user.write("Settings.ini", SettingsBytes({"http://mine.example/", "1 minute", "off"}));
  load();
  EXPECT_EQ(ui().txtURL.text(), u"http://mine.example/");
  const auto lines = logLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(),
                    [](const std::u16string& l) { return l.find(u"Settings are kept in") == 0; }),
      1);
  form().persist.SaveSettingsFile();
  EXPECT_TRUE(folder.names().empty());
  auto names = user.names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"NetSend.ini", "Options.ini", "Settings.ini"}));
}

}  // namespace
}  // namespace bh::test
