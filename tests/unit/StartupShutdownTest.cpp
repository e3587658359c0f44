/*
 * Follows the form from its load to its unload and checks the window, the timer, the events and
 * the number of saves. Saved codes make the load stay hidden and arm the timer, whose first tick
 * starts the watch. Without codes the window is shown and Start stays disabled. Closing the window
 * merely hides it and leaves the watch running, while Exit stops the engine, saves and unloads.
 */
#include <gtest/gtest.h>

#include "platform/sim/Json.h"
#include "tests/support/SimHarness.h"

namespace bh::test {
namespace {

const std::string kDefaultUrl = "http://www.hlu.example/waterandpower/outageinfo.asp";

TEST(Startup, FirstRunShowsTheWindowWithStartDisabled) {
  SimHarness h;
  h.load();
  // The whole list is compared, so an extra event fails the test too. JsonString escapes the path
  // as the event writer does, which matters for backslashes.
  EXPECT_EQ(h.takeEvents(),
            (std::vector<std::string>{"{\"event\":\"helpfile\",\"path\":" +
                                          sim::JsonString(h.folder.file("Brownhorn.hlp")) + "}",
                                      R"({"event":"window","visible":true})"}));
  EXPECT_TRUE(h.ui().window.visible());
  EXPECT_FALSE(h.ui().cmdStart.enabled());
  EXPECT_FALSE(h.ui().Timer1.enabled());
  EXPECT_TRUE(h.ui().mnuInt(0).checked());
  EXPECT_EQ(h.ui().txtStatus.text(), u"");
  EXPECT_FALSE(h.folder.has("Settings.ini"));
}

TEST(Startup, SavedCodesStartHiddenAndTheFirstTickStartsTheWatch) {
  SimHarness h;
  h.folder.write("Settings.ini", SettingsBytes({kDefaultUrl, "1 minute", "off", "B7"}));
  h.load();
  EXPECT_FALSE(h.ui().window.visible());
  EXPECT_TRUE(h.eventsWith("window").empty());
  EXPECT_TRUE(h.ui().Timer1.enabled());
  EXPECT_TRUE(h.state().blnAutoStart);
  // The watch is armed but not yet started, so the caption changes only with a tick.
  EXPECT_EQ(h.ui().cmdStart.caption(), u"&Start");
  h.takeEvents();
  h.ui().Timer1.deliverTick();
  EXPECT_EQ(h.logLines(),
            (std::vector<std::u16string>{u"Started Checking...", u"Accessing HLU Website..."}));
  EXPECT_EQ(h.state().intTicks, 1);
  EXPECT_FALSE(h.state().blnAutoStart);
  EXPECT_EQ(h.eventsWith("navigate").size(), 1u);
}

TEST(Startup, AutoStartWithThirtySecondsCountsItsFirstTickAsDue) {
  SimHarness h;
  h.folder.write("Settings.ini", SettingsBytes({kDefaultUrl, "30 seconds", "off", "B7"}));
  h.load();
  h.takeEvents();
  h.ui().Timer1.deliverTick();
  // With 30 seconds one tick is a full interval, so the tick that starts the watch is also due and
  // adds "Still trying...". At one minute the same tick logs just the two start lines. Either way
  // the page is requested once.
  EXPECT_EQ(h.logLines(),
            (std::vector<std::u16string>{u"Started Checking...", u"Accessing HLU Website...",
                                         u"Still trying..."}));
  EXPECT_EQ(h.eventsWith("navigate").size(), 1u);
}

TEST(Startup, SettingsWithoutCodesShowTheWindowWithStartDisabled) {
  SimHarness h;
  h.folder.write("Settings.ini", SettingsBytes({kDefaultUrl, "5 minutes", "off"}));
  h.load();
  EXPECT_TRUE(h.ui().window.visible());
  EXPECT_FALSE(h.ui().cmdStart.enabled());
  EXPECT_FALSE(h.ui().Timer1.enabled());
}

TEST(Shutdown, CloseBoxHidesSavesTwiceAndTheWatchGoesOn) {
  SimHarness h;
  h.load();
  h.startWatch();
  // Counted after the start, so that earlier saves do not enter the difference.
  const int saves = h.settingsSaves();
  h.ui().window.requestClose();
  EXPECT_TRUE(h.ui().window.loaded());
  EXPECT_FALSE(h.ui().window.visible());
  EXPECT_EQ(h.ui().mnuShow.caption(), u"&Show");
  EXPECT_TRUE(h.state().blnChecking);
  EXPECT_TRUE(h.ui().Timer1.enabled());
  EXPECT_EQ(h.settingsSaves(), saves + 2);
  // A close request while hidden shows the window again.
  h.ui().window.requestClose();
  EXPECT_TRUE(h.ui().window.visible());
  EXPECT_EQ(h.ui().mnuShow.caption(), u"&Hide");
}

TEST(Shutdown, ExitStopsTheEngineSavesOnceAndUnloads) {
  // The button and the menu item must behave alike. Exit unloads the form, so each route gets its
  // own harness.
  for (const bool viaMenu : {false, true}) {
    SimHarness h;
    h.load();
    h.startWatch();
    h.takeEvents();
    const int saves = h.settingsSaves();
    if (viaMenu) h.ui().mnuExit.userClick();
    else h.ui().cmdExit.userClick();
    // Nothing but the stop may appear: no message box, no window event and no further navigation.
    EXPECT_EQ(h.takeEvents(), std::vector<std::string>{R"({"event":"stop"})"});
    EXPECT_EQ(h.settingsSaves(), saves + 1);
    EXPECT_TRUE(h.unloaded);
    EXPECT_FALSE(h.ui().window.loaded());
    EXPECT_TRUE(h.state().blnExiting);
    EXPECT_EQ(h.folder.read("Settings.ini"),
              SettingsBytes({kDefaultUrl, "30 seconds", "off", "B7"}));
  }
}

TEST(Shutdown, AFailingSaveAtACloseStillHides) {
  SimHarness h;
  h.load();
  h.startWatch();
  h.files.setWritesFail(true);
  h.takeEvents();
  h.ui().window.requestClose();
  // A close saves twice, so a lasting fault shows two boxes. A failed save also halts the watch,
  // unlike a normal close, but it must not keep the window open.
  EXPECT_EQ(h.eventsWith("--SaveSettingsFile--").size(), 2u);
  EXPECT_FALSE(h.ui().window.visible());
  EXPECT_FALSE(h.state().blnChecking);
  EXPECT_FALSE(h.ui().Timer1.enabled());
}

}  // namespace
}  // namespace bh::test
