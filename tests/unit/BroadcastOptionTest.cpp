#include <gtest/gtest.h>

#include "platform/Failure.h"
#include "persist/Persistence.h"
#include "tests/support/SimHarness.h"

namespace bh::test {
namespace {

const std::u16string kInitialText =
    u"Attention!  Attention!  A rolling blackout is immient.  Save your \r\n"
    u"work!  Please see your system administrator for further details.\r\n";

TEST(BroadcastOption, NtReadsTheFileOrSuppliesTheDefault) {
  struct Case {
    const char* name;
    std::optional<std::string> file;
    std::u16string text;
  };
  const std::vector<Case> cases = {
      {"no file", std::nullopt, Persistence::DefaultBroadcastText()},
      {"empty file", std::string(), u""},
      {"several lines", std::string("a\0\r\0\n\0b\0", 8), u"a\r\nb"},
      {"beyond 8 bits", std::string("\xac\x20\x3a\x04", 4), u"\u20ac\u043a"},
      {"odd length", std::string("a\0b\0c\0d", 7), u"abcd"},
  };
  for (const auto& c : cases) {
    SimHarness h;
    if (c.file) h.folder.write("NetSend.ini", *c.file);
    h.load();
    EXPECT_EQ(h.ui().txtNetSend.text(), c.text) << c.name;
    EXPECT_TRUE(h.ui().txtNetSend.enabled());
    EXPECT_EQ(h.state().strNetSendFile, FromUtf8(h.folder.file("NetSend.ini")));
  }
}

TEST(BroadcastOption, WithoutTheBroadcastCommandTheControlsAreOffAndDisabled) {
  for (const auto system : {sim::SimOsCalls::System::Other, sim::SimOsCalls::System::QueryFails}) {
    SimHarness h;
    h.folder.write("Settings.ini", SettingsBytes({"http://x.example/", "30 seconds", "on"}));
    h.folder.write("NetSend.ini", std::string("x\0", 2));
    h.os.setSystem(system);
    h.load();
    EXPECT_EQ(h.state().strNetSend, u"off");
    EXPECT_EQ(h.ui().chkNetSend.value(), 0);
    EXPECT_FALSE(h.ui().chkNetSend.enabled());
    EXPECT_FALSE(h.ui().txtNetSend.enabled());
    EXPECT_EQ(h.ui().txtNetSend.text(), kInitialText);
    EXPECT_EQ(h.eventsWith("Error Getting Windows Version Information").size(),
              system == sim::SimOsCalls::System::QueryFails ? 1u : 0u);
    h.form().persist.SaveSettingsFile();
    EXPECT_EQ(h.folder.read("Settings.ini"),
              SettingsBytes({"http://x.example/", "30 seconds", "off"}));
    // The box shows its built-in text, never the user's: the saved message stays.
    EXPECT_EQ(h.folder.read("NetSend.ini"), std::string("x\0", 2));
    EXPECT_TRUE(h.eventsWith("--SaveSettingsFile--").empty());
  }
}

TEST(BroadcastOption, FailingQueryShowsItsOwnBox) {
  SimHarness h;
  h.os.setSystem(sim::SimOsCalls::System::QueryFails);
  h.load();
  EXPECT_EQ(
      h.eventsWith("msgbox").at(0),
      R"({"event":"msgbox","text":"Error Getting Windows Version Information","title":"Error!","buttons":"ok","icon":"critical","answer":"ok"})");
}

TEST(BroadcastOption, UnreadableFileEndsStartUpWithItsBox) {
  SimHarness h;
  h.folder.write("Settings.ini", SettingsBytes({"http://x.example/", "30 seconds", "off", "B7"}));
  h.folder.write("NetSend.ini", "x");
  h.files.setReadFails(h.folder.file("NetSend.ini"));
  frmBrownhorn& form = h.load();
  EXPECT_EQ(
      h.eventsWith("msgbox").at(0),
      R"({"event":"msgbox","text":"--Form Load--\r\nNetSend.ini file Error!\r\n5 - Input/output error","title":"Brownhorn","buttons":"ok","icon":"none","answer":"ok"})");
  EXPECT_TRUE(h.eventsWith("helpfile").empty());
  EXPECT_TRUE(form.ui.window.visible());
  EXPECT_FALSE(form.ui.Timer1.enabled());
  EXPECT_TRUE(form.state.blnAutoStart);
}

TEST(BroadcastOption, CheckBoxSwitchesTheOption) {
  SimHarness h;
  h.load();
  h.ui().chkNetSend.userClick();
  EXPECT_EQ(h.state().strNetSend, u"on");
  h.ui().chkNetSend.userClick();
  EXPECT_EQ(h.state().strNetSend, u"off");
}

}  // namespace
}  // namespace bh::test
