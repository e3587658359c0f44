/*
 * Acts as the user of the tray icon, the menu and the about window, and checks the results through
 * window state, captions and the harness's recorded events. A tray event toggles the main window,
 * and its first showing can also start a watch that the settings left pending. The about window
 * belongs to the form: it is made on request, shown again while open and gone once closed.
 */
#include <gtest/gtest.h>

#include "tests/support/SimHarness.h"

namespace bh::test {
namespace {

class TrayTest : public ::testing::Test, public SimHarness {
 protected:
  void SetUp() override { load(); }
};

TEST_F(TrayTest, HideThenTrayShowsAgainWithTheLastLineInView) {
  ui().txtGroup(0).userReplaceText(u"B7", 2);
  ui().txtGroup(0).userReplaceText(u"", 0);
  ui().cmdHide.userClick();
  EXPECT_FALSE(ui().window.visible());
  EXPECT_EQ(ui().mnuShow.caption(), u"&Show");
  // Moves the caret to the top, so the last check proves that showing the window took it back to
  // the end.
  ui().txtStatus.setSelStart(0);
  // Drops the events so far, so that the comparison below holds just those of the showing, in
  // order.
  takeEvents();
  ui().cSysTray1.deliverIconEvent(0, 0);
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{
                              R"({"event":"foreground"})", R"({"event":"window","visible":true})",
                              R"({"event":"post","msg":1024,"wparam":0,"lparam":0})"}));
  EXPECT_EQ(ui().mnuShow.caption(), u"&Hide");
  EXPECT_EQ(ui().txtStatus.selStart(), static_cast<int32_t>(ui().txtStatus.text().size()));
}

TEST_F(TrayTest, TrayEventsToggleTheWindow) {
  // The window is visible after loading, so three events hide it, show it and hide it again.
  ui().cSysTray1.deliverIconEvent(0, 0);
  EXPECT_FALSE(ui().window.visible());
  ui().cSysTray1.deliverIconEvent(0, 0);
  ui().cSysTray1.deliverIconEvent(0, 0);
  EXPECT_FALSE(ui().window.visible());
  EXPECT_EQ(ui().mnuShow.caption(), u"&Show");
}

TEST(Tray, PendingAutoStartStartsOnceFromTheTrayAndKeepsWatching) {
  SimHarness h;
  h.folder.write("Settings.ini", SettingsBytes({"http://x.example/", "5 minutes", "off", "B7"}));
  h.load();
  h.takeEvents();
  // With these settings the window is still hidden after loading, so this event shows it and
  // starts the pending watch.
  h.ui().cSysTray1.deliverIconEvent(0, 0);
  EXPECT_TRUE(h.ui().window.visible());
  EXPECT_TRUE(h.state().blnChecking);
  EXPECT_EQ(h.eventsWith("navigate").size(), 1u);
  h.deliver(u"Rotating Outages Information");
  // The following ticks count towards the interval of the running watch: the tenth is due.
  for (int tick = 1; tick <= 10; ++tick) {
    SCOPED_TRACE(tick);
    h.ui().Timer1.deliverTick();
    // Ticks 1 to 9 leave the first navigation alone; tick 10 completes the five minutes and adds
    // the second.
    EXPECT_EQ(h.eventsWith("navigate").size(), tick < 10 ? 1u : 2u);
    ASSERT_TRUE(h.ui().Timer1.enabled());
    ASSERT_TRUE(h.state().blnChecking);
    ASSERT_EQ(h.ui().cmdStart.caption(), u"&Stop");
  }
  // One start and no stop in the log show that the watch was never restarted along the way.
  EXPECT_EQ(h.logCount(u"Started Checking..."), 1);
  EXPECT_EQ(h.logCount(u"Stopped Checking..."), 0);
}

TEST(About, LinksOpenTheirAddressesAndOkCloses) {
  SimHarness h;
  h.load();
  h.ui().mnuAbout.userClick();
  frmAbout* about = h.form().about();
  ASSERT_NE(about, nullptr);
  h.takeEvents();
  about->lblQuarnEmail.userClick();
  about->lblQuarn.userClick();
  about->lblNRV.userClick();
  EXPECT_EQ(
      h.takeEvents(),
      (std::vector<std::string>{
          R"({"event":"shell","file":"mailto:quarn@quarn.example?Subject=Brownhorn","params":null,"show":1})",
          R"({"event":"shell","file":"http://www.quarn.example/","params":null,"show":1})",
          R"({"event":"shell","file":"http://www.hlu.example/waterandpower/outageinfo.asp","params":null,"show":1})"}));
  EXPECT_EQ(about->HyperJump(u"x"), 42);
  about->cmdOkay.userClick();
  // The form has let go of the about window, so the pointer taken earlier must not be used from
  // here on.
  EXPECT_EQ(h.form().about(), nullptr);
  EXPECT_EQ(h.eventsWith("\"about\"").back(), R"({"event":"about","open":false})");
  EXPECT_TRUE(h.ui().window.visible());
}

TEST(About, ASecondRequestShowsTheSameWindowAgain) {
  SimHarness h;
  h.load();
  h.ui().mnuAbout.userClick();
  frmAbout* first = h.form().about();
  h.ui().mnuAbout.userClick();
  EXPECT_EQ(h.form().about(), first);
  // The second request made no new window, yet it still reports an opening.
  EXPECT_EQ(h.eventsWith(R"({"event":"about","open":true})").size(), 2u);
  first->window.requestClose();
  h.ui().mnuAbout.userClick();
  // Compared with null and not with the first pointer, since a new window may be given the old
  // one's address.
  EXPECT_NE(h.form().about(), nullptr);
  EXPECT_EQ(h.eventsWith(R"({"event":"about","open":true})").size(), 3u);
}

}  // namespace
}  // namespace bh::test
