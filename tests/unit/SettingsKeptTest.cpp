// Files that the start could not read, may not write or did not understand: a save must
// never cost the user what they hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>

#ifdef _WIN32
#include <process.h>
// The Windows runtime calls this function _getpid. The alias lets the one call below serve both
// platforms.
#define getpid _getpid
#else
#include <unistd.h>
#endif

#include "persist/NetSendFormat.h"
#include "tests/support/SimHarness.h"

namespace bh::test {
namespace {

const std::string kUrl = "http://user.example/outages";
// A complete file with codes: the start can read it to the end, so a row below fails through its
// fault alone.
const std::string kSettings = SettingsBytes({kUrl, "5 minutes", "on", "B7", "C3"});
const std::string kNetSend = EncodeNetSend(u"the user's warning");

// Matches from the very start of the box text but leaves its end open, so "12 - " fits whatever
// message the system has for that number.
std::string Box(const std::string& text) { return "\"text\":\"" + text; }

TEST(SettingsKept, FilesThatCouldNotBeReadOrMayNotBeWrittenAreNeverReplaced) {
  struct Case {
    const char* name;
    std::string settings;
    // Applied after both files are written and before the load, so the start already meets the
    // fault.
    std::function<void(SimHarness&)> fault;
    std::string startBox;  // empty: the start shows none
    std::string saveBox;
    bool settingsRewritten;
  };
  // One byte over the cap, blank lines after real values: only the size is wrong.
  std::string huge = kSettings;
  huge.resize((1u << 20) + 1, '\n');
  // The numbers are the system's error codes: 5 for input/output, 12 for no memory, 27 for a file
  // too large, 13 for permission denied. A write-protected file can still be read, so that row
  // shows no box at the start and fails at the save. With NetSend.ini unreadable, Settings.ini is
  // still saved, because a fault in one file must not hold back the other.
  const std::vector<Case> cases = {
      {"Settings.ini unreadable", kSettings,
       [](SimHarness& h) { h.files.setReadFails(h.folder.file("Settings.ini")); },
       R"(--Form Load--\r\nSettings.ini file Error!\r\n5 - Input/output error)",
       R"(--SaveSettingsFile--\r\nSettings.ini file Error!\r\n5 - Input/output error)", false},
      {"out of memory while reading", kSettings,
       [](SimHarness& h) {
         h.files.setReadFails(h.folder.file("Settings.ini"),
                              std::make_exception_ptr(std::bad_alloc()));
       },
       R"(--Form Load--\r\nSettings.ini file Error!\r\n12 - )",
       R"(--SaveSettingsFile--\r\nSettings.ini file Error!\r\n12 - )", false},
      {"Settings.ini over 1 MiB", huge, [](SimHarness&) {},
       R"(--Form Load--\r\nSettings.ini file Error!\r\n27 - )",
       R"(--SaveSettingsFile--\r\nSettings.ini file Error!\r\n27 - )", false},
      {"Settings.ini write-protected", kSettings,
       [](SimHarness& h) { h.files.setWriteProtected(h.folder.file("Settings.ini")); }, "",
       R"(--SaveSettingsFile--\r\nSettings.ini file Error!\r\n13 - Permission denied)", false},
      {"NetSend.ini unreadable", kSettings,
       [](SimHarness& h) { h.files.setReadFails(h.folder.file("NetSend.ini")); },
       R"(--Form Load--\r\nNetSend.ini file Error!\r\n5 - Input/output error)",
       R"(--SaveSettingsFile--\r\nNetSend.ini file Error!\r\n5 - Input/output error)", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SimHarness h;
    h.folder.write("Settings.ini", c.settings);
    h.folder.write("NetSend.ini", kNetSend);
    c.fault(h);
    h.load();
    const auto startBoxes = h.eventsWith("msgbox");
    if (c.startBox.empty()) {
      EXPECT_TRUE(startBoxes.empty());
    } else {
      ASSERT_EQ(startBoxes.size(), 1u);
      EXPECT_NE(startBoxes[0].find(Box(c.startBox)), std::string::npos) << startBoxes[0];
    }
    // Discards the start's box, so the count below covers the save alone.
    h.takeEvents();
    // Both values now differ from the files, so an unwanted overwrite would show in the bytes.
    h.ui().txtGroup(5).userReplaceText(u"Z9", 2);
    h.ui().txtNetSend.setText(u"new");
    h.form().persist.SaveSettingsFile();
    const auto saveBoxes = h.eventsWith("msgbox");
    ASSERT_EQ(saveBoxes.size(), 1u);
    EXPECT_NE(saveBoxes[0].find(Box(c.saveBox)), std::string::npos) << saveBoxes[0];
    // The file equals its old bytes exactly when the row says it is not rewritten.
    EXPECT_EQ(h.folder.read("Settings.ini") == c.settings, !c.settingsRewritten);
    EXPECT_EQ(h.folder.read("NetSend.ini"), kNetSend);
    // The .bad copy is kept for a file that was read but ended too early, not for one that could
    // not be read or written.
    EXPECT_FALSE(h.folder.has("Settings.ini.bad"));
  }
}

TEST(SettingsKept, ADamagedFileIsKeptBesideItBeforeItIsReplaced) {
  SimHarness h;
  // The third value, the on/off option, is missing, so reading runs past the end and the file
  // counts as damaged.
  const std::string damaged = SettingsBytes({kUrl, "5 minutes"});
  h.folder.write("Settings.ini", damaged);
  h.load();
  h.files.setWritesFail(true);
  h.form().persist.SaveSettingsFile();
  // A save that fails must leave the damaged file in place and make no copy. The state survives
  // too, so the next save still knows to keep one.
  EXPECT_EQ(h.folder.read("Settings.ini"), damaged);
  EXPECT_FALSE(h.folder.has("Settings.ini.bad"));
  h.files.setWritesFail(false);
  h.form().persist.SaveSettingsFile();
  EXPECT_EQ(h.folder.read("Settings.ini.bad"), damaged);
  // The option was never read, so it is written as an empty value. This is why the damaged
  // original is worth keeping.
  EXPECT_EQ(h.folder.read("Settings.ini"), SettingsBytes({kUrl, "5 minutes", ""}));
}

TEST(SettingsKept, TheStartRemovesOnlyItsOwnStaleTemporaries) {
  SimHarness h;
  const std::string pid = std::to_string(getpid());
  // A temporary is named after its target, then ".tmp", the process id, "-" and a number. The
  // start removes those that carry its own process id.
  const std::vector<std::string> stale = {"Settings.ini.tmp" + pid + "-7",
                                          "NetSend.ini.tmp" + pid + "-0",
                                          "Settings.ini.bad.tmp" + pid + "-1"};
  // Each name misses the pattern in one way: no id, no number after the dash, an id that is not a
  // number, the kept copy itself, or a file that is not one of the program's targets here.
  const std::vector<std::string> others = {"Settings.ini.tmp", "Settings.ini.tmp" + pid + "-",
                                           "Settings.ini.tmpx-1", "Settings.ini.bad",
                                           "Other.ini.tmp" + pid + "-1"};
  for (const auto& name : stale) h.folder.write(name, "half a save");
  for (const auto& name : others) h.folder.write(name, "not ours");
  h.load();
  for (const auto& name : stale) EXPECT_FALSE(h.folder.has(name)) << name;
  for (const auto& name : others) EXPECT_EQ(h.folder.read(name), "not ours") << name;
}

}  // namespace
}  // namespace bh::test
