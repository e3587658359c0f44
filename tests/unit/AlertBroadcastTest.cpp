/*
 * Covers what follows when a page lists the watched code: the watch stops, a box asks the user, a
 * message may be broadcast and a web page may be opened. Two tests call the text wrapping and the
 * address check directly. The others run the whole window on the simulated platform and read the
 * recorded events, where a broadcast and an opened page both appear as "shell" events. An answer
 * must be queued before the page is delivered, because the box opens during delivery.
 */
#include <gtest/gtest.h>

#include "monitor/AlertBroadcast.h"
#include "tests/support/SimHarness.h"

namespace bh::test {
namespace {

// The seventh space is replaced, not followed, by the break, and the count then starts again.
// Fourteen spaces therefore become six spaces, a break, six spaces and a break.
TEST(WrapBroadcastText, EverySeventhSpaceBecomesALineBreak) {
  struct Case {
    std::u16string text, wrapped;
  };
  const std::vector<Case> cases = {
      {u"one two three four five six seven eight nine ten",
       u"one two three four five six seven\r\neight nine ten"},
      {u"a b.  c d.  e f.  g h", u"a b.  c d.  e\r\nf.  g h"},  // two spaces count twice
      {u"a b c\r\nd e f g h i", u"a b c\r\nd e f g h\r\ni"},    // own breaks kept, count runs on
      {u"nospaces", u"nospaces"},
      {u"", u""},
      {u"1 2 3 4 5 6 7 ", u"1 2 3 4 5 6 7\r\n"},  // seventh space last
      {u"              ", u"      \r\n      \r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(WrapBroadcastText(c.text), c.wrapped) << ToUtf8(c.text);
}

// The scheme matches in any case, but something must follow the slashes. Paths, options and other
// schemes are refused, since an accepted address is handed to the shell.
TEST(IsWebAddress, OnlyHttpAndHttpsAreOpened) {
  struct Case {
    std::u16string address;
    bool web;
  };
  for (const auto& c : std::vector<Case>{{u"http://www.hlu.example/x", true},
                                         {u"HTTPS://hlu.example", true},
                                         {u"file:///usr/bin/xterm", false},
                                         {u"/usr/bin/xterm", false},
                                         {u"--help", false},
                                         {u"http://", false},
                                         {u"javascript:alert(1)", false}})
    EXPECT_EQ(IsWebAddress(c.address), c.web) << ToUtf8(c.address);
}

// Each test gets a fresh folder, platform and loaded window, with the harness helpers callable as
// its own members.
class AlertTest : public ::testing::Test, public SimHarness {
 protected:
  void SetUp() override { load(); }
  // Runs a watch on B7 up to its alert. The events of the start are dropped just before the page
  // arrives, so events then begins with what the alert itself caused.
  void raise(MsgAnswer answer) {
    startWatch(u"B7");
    boxes.queueAnswer(answer);
    takeEvents();
    deliver(u"Rotating Outages Information B7");
  }
};

// The order is the point here: the stop comes first, so no check runs on while the box waits for
// an answer.
TEST_F(AlertTest, StopsThenAsksThenBroadcastsThenOpens) {
  ui().chkNetSend.userClick();
  // Nine letters have eight spaces; the seventh stands between g and h, which is where the sent
  // text breaks.
  ui().txtNetSend.userReplaceText(u"a b c d e f g h i", 0);
  raise(MsgAnswer::Yes);
  // An assertion rather than an expectation, because the lines below index four events.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0], R"({"event":"stop"})");
  EXPECT_EQ(
      events[1],
      R"({"event":"msgbox","text":"Attention! Attention!\r\nCircuit B7 may soon have power curtailed!\r\nTo automatically access the HLU website, click the Yes button.","title":"Brownhorn Alert!","buttons":"yesno","icon":"critical","answer":"yes"})");
  EXPECT_EQ(
      events[2],
      R"({"event":"shell","file":"Net.exe","params":" Send * a b c d e f g\r\nh i","show":1})");
  EXPECT_EQ(
      events[3],
      R"({"event":"shell","file":"http://www.hlu.example/waterandpower/outageinfo.asp","params":null,"show":1})");
  const auto lines = logLines();
  EXPECT_EQ((std::vector<std::u16string>(lines.end() - 2, lines.end())),
            (std::vector<std::u16string>{u"Group B7 alert!", u"Stopped Checking..."}));
  EXPECT_EQ(ui().cmdStart.caption(), u"&Start");
  EXPECT_FALSE(ui().Timer1.enabled());
}

// One shell event in all and one naming Net.exe mean that the broadcast is the single thing run.
// The answer governs the web page alone.
TEST_F(AlertTest, AnswerNoStillBroadcastsButOpensNothing) {
  ui().chkNetSend.userClick();
  raise(MsgAnswer::No);
  EXPECT_EQ(eventsWith("\"shell\"").size(), 1u);
  EXPECT_EQ(eventsWith("Net.exe").size(), 1u);
}

TEST(Alert, BroadcastOnlyWhenTheOptionIsExactlyOn) {
  for (const std::u16string option : {u"off", u"On", u"on ", u""}) {
    SimHarness h;
    h.load();
    // Set past the check box, which can give just "on" and "off", to show that other capitals or a
    // trailing space count as off.
    h.state().strNetSend = option;
    h.startWatch();
    h.boxes.queueAnswer(MsgAnswer::No);
    h.deliver(u"Rotating Outages Information B7");
    EXPECT_EQ(h.eventsWith("Brownhorn Alert!").size(), 1u);
    EXPECT_TRUE(h.eventsWith("\"shell\"").empty()) << ToUtf8(option);
  }
}

// Tries both sides of the limit: 32768 characters are not sent, 32767 are. The text has no spaces,
// so wrapping does not change its length. The refused broadcast does not keep the web page from
// opening.
TEST_F(AlertTest, OverlongBroadcastIsNotSentAndTheAlertGoesOn) {
  ui().chkNetSend.userClick();
  ui().txtNetSend.setText(std::u16string(32768, u'x'));
  raise(MsgAnswer::Yes);
  EXPECT_TRUE(eventsWith("Net.exe").empty());
  EXPECT_EQ(eventsWith("outageinfo.asp").size(), 1u);
  ui().txtNetSend.setText(std::u16string(32767, u'x'));
  // The first alert ended the watch and B7 is still in its box, so one click starts the second
  // round.
  ui().cmdStart.userClick();
  boxes.queueAnswer(MsgAnswer::No);
  deliver(u"Rotating Outages Information B7");
  EXPECT_EQ(eventsWith("Net.exe").size(), 1u);
}

TEST_F(AlertTest, AnAddressThatIsNotOnTheWebIsNotOpened) {
  ui().txtURL.setText(u"file:///usr/bin/xterm");
  raise(MsgAnswer::Yes);
  EXPECT_EQ(eventsWith("Brownhorn Alert!").size(), 1u);
  EXPECT_TRUE(eventsWith("\"shell\"").empty());
}

// Yes and the notification open the user's own address, never where the page led the
// engine; one typed without a scheme gets the one the engine gave it.
TEST(Alert, TheAddressOpenedIsTheTypedOneWithItsSchemeAndEncoded) {
  // Here loaded is the address the engine reports for the page, and an empty opened means that
  // nothing may be opened.
  struct Case {
    std::u16string typed, loaded, opened;
  };
  const std::vector<Case> cases = {
      {u"www.hlu.example/page", u"http://www.hlu.example/page", u"http://www.hlu.example/page"},
      // A script moved the engine on: its address is the page's choice.
      {u"127.0.0.1:8765/outage", u"http://127.0.0.1:8765/alert-target?to=\"a b\" -x",
       u"http://127.0.0.1:8765/outage"},
      {u"localhost:8765", u"", u"http://localhost:8765"},
      {u"http://www.hlu.example/a", u"https://www.hlu.example/b", u"http://www.hlu.example/a"},
      {u"  HTTPS://hlu.example/x\t", u"", u"HTTPS://hlu.example/x"},
      {u"hlu.example/Z\u00FCrich page?q=\"a b\" -x", u"",
       u"http://hlu.example/Z%C3%BCrich%20page?q=%22a%20b%22%20-x"},
      {u"hlu.example/a%20b/100%/{x}|<y>", u"",
       u"http://hlu.example/a%20b/100%25/%7Bx%7D%7C%3Cy%3E"},
      {u"www.hlu.example/page", u"file:///etc/passwd", u"http://www.hlu.example/page"},
      {u"file:///etc/passwd", u"http://www.hlu.example/", u""},
      {u"javascript:alert(1)", u"http://www.hlu.example/", u""},
      {u"", u"http://www.hlu.example/", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.typed));
    SimHarness h;
    h.load();
    h.ui().txtURL.setText(c.typed);
    h.engine.setNextLocation(c.loaded);
    h.startWatch();
    h.boxes.queueAnswer(MsgAnswer::Yes);
    h.deliver(u"Rotating Outages Information B7");
    // Takes the notification's action after the box was answered Yes, so the address is opened
    // twice, once by each way.
    h.simulated.alerts.chooseAction();
    const auto shell = h.eventsWith("\"shell\"");
    if (c.opened.empty()) {
      EXPECT_TRUE(shell.empty());
    } else {
      const std::string opened =
          R"({"event":"shell","file":")" + ToUtf8(c.opened) + R"(","params":null,"show":1})";
      EXPECT_EQ(shell, (std::vector<std::string>{opened, opened}));
      ASSERT_FALSE(h.simulated.alerts.calls.empty());
      EXPECT_EQ(h.simulated.alerts.calls[0], "notify Group B7 alert! | " + ToUtf8(c.opened));
    }
  }
}

// The alert's own stop makes the engine report another completion while the first is still being
// handled. One log line and one box show that the inner one was not judged.
TEST_F(AlertTest, EventsWhileTheBoxIsOpenMakeNoVerdict) {
  startWatch(u"B7");
  engine.setNextPage(sim::SimPageEngine::PageKind::Html, u"Rotating Outages Information B7");
  boxes.queueAnswer(MsgAnswer::No);
  // Switched on after the start, so that the completion comes from the alert's stop and not from
  // the start.
  engine.setStopRaisesComplete(true);
  engine.complete();
  EXPECT_EQ(logCount(u"Group B7 alert!"), 1);
  EXPECT_EQ(eventsWith("Brownhorn Alert!").size(), 1u);
}

}  // namespace
}  // namespace bh::test
