#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Catalogue.h"
#include "tests/support/SimHarness.h"

namespace bh::test {
namespace {

constexpr char16_t kHeading[] = u"Rotating Outages Information";

class VerdictHarness : public SimHarness {
 public:
  VerdictHarness() {
    load();
    boxes.queueAnswer(MsgAnswer::No);
  }
  // The lines the verdict logged after the two lines of the start.
  std::vector<std::u16string> verdictLines() const {
    auto lines = logLines();
    lines.erase(lines.begin(), lines.begin() + 2);
    return lines;
  }
};

class PageVerdictTest : public ::testing::Test, public VerdictHarness {};

TEST(PageVerdict, OutcomesFollowTheOrderOfTheSearches) {
  struct Case {
    const char* name;
    std::u16string page;
    std::u16string firstLine;
  };
  const std::vector<Case> cases = {
      {"server error wins",
       u"Cannot find server or DNS Error HTTP 404 Rotating Outages Information B7",
       u"Server not found, or DNS"},
      {"404 before heading", u"HTTP 404 Rotating Outages Information B7",
       u"Web page cannot be found!"},
      {"no heading", u"Outages today: B7", u"The HLU URL is incorrect!"},
      {"heading in small letters", u"rotating outages information: b7", u"Group B7 alert!"},
      {"code inside a longer word", u"Rotating Outages Information XB75", u"Group B7 alert!"},
      {"code only above the heading", u"B7 Rotating Outages Information C1", u"Successful..."},
      {"other error status", u"HTTP 500 Internal Server Error", u"The HLU URL is incorrect!"},
  };
  for (const auto& c : cases) {
    VerdictHarness h;
    h.startWatch(u"B7");
    h.deliver(c.page);
    ASSERT_GE(h.verdictLines().size(), 1u) << c.name;
    EXPECT_EQ(h.verdictLines().front(), c.firstLine) << c.name;
  }
}

TEST(PageVerdict, TheHeadingAndWholeCodesDecideAsTheOptionsSay) {
  struct Case {
    const char* name;
    std::u16string page;
    std::u16string heading;  // empty: the default
    bool whole;
    std::u16string code;
    std::u16string firstLine;
  };
  const std::u16string planned = u"Planned Power Outage";
  const std::vector<Case> cases = {
      {"default heading, another utility's page", u"Planned Power Outage: K1", u"", false, u"K1",
       u"The HLU URL is incorrect!"},
      {"its heading set", u"Planned Power Outage: K1", planned, false, u"K1", u"Group K1 alert!"},
      {"heading in other letters and cases", u"PLANNED power OUTAGE K1", planned, false, u"k1",
       u"Group k1 alert!"},
      {"Cyrillic heading",
       u"\u0413\u0420\u0410\u0424\u0406\u041a \u0412\u0406\u0414\u041a\u041b K1",
       u"\u0433\u0440\u0430\u0444\u0456\u043a", false, u"K1", u"Group K1 alert!"},
      {"code above its heading only", u"K1 Planned Power Outage K2", planned, false, u"K1",
       u"Successful..."},
      {"the default heading no longer marks the page", u"Rotating Outages Information K1", planned,
       false, u"K1", u"The HLU URL is incorrect!"},
      {"anywhere: K1 in K12", u"Rotating Outages Information K12 K14", u"", false, u"K1",
       u"Group K1 alert!"},
      {"whole: not in K12 or XK1", u"Rotating Outages Information K12 XK1 K14", u"", true, u"K1",
       u"Successful..."},
      {"whole: after a comma, at the end", u"Rotating Outages Information K12,K1", u"", true, u"K1",
       u"Group K1 alert!"},
      {"whole: a later whole match past a partial one",
       u"Rotating Outages Information K12 Block K1.", u"", true, u"K1", u"Group K1 alert!"},
      {"whole: a letter of another script is a letter",
       u"Rotating Outages Information \u0416K1 K1\u0416", u"", true, u"K1", u"Successful..."},
      {"whole: a dash and a no-break space are not", u"Rotating Outages Information \u2013K1\u00a0",
       u"", true, u"K1", u"Group K1 alert!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VerdictHarness h;
    if (!c.heading.empty()) h.state().options.heading = c.heading;
    h.state().options.wholeCodes = c.whole;
    h.startWatch(c.code);
    h.deliver(c.page);
    ASSERT_GE(h.verdictLines().size(), 1u);
    EXPECT_EQ(h.verdictLines().front(), c.firstLine);
  }
}

TEST_F(PageVerdictTest, TheWrongPageLinesNameAHeadingThatIsNotTheDefault) {
  state().options.heading = u"Planned Power Outage";
  startWatch();
  deliver(u"Rotating Outages Information B7");
  EXPECT_EQ(verdictLines(),
            (std::vector<std::u16string>{
                u"The HLU URL is incorrect!", u"   No heading \"Planned Power Outage\".",
                u"   Check your HLU URL", u"   for accuracy.", u"   Trying again..."}));
}

TEST_F(PageVerdictTest, ErrorOutcomesLogFourUncountedLinesAndKeepWatching) {
  startWatch();
  for (int i = 0; i < 3; ++i) deliver(u"HTTP 404");
  const auto lines = verdictLines();
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ((std::vector<std::u16string>(lines.begin(), lines.begin() + 4)),
            (std::vector<std::u16string>{u"Web page cannot be found!", u"   Check your HLU URL",
                                         u"   for accuracy.", u"   Trying again..."}));
  EXPECT_EQ(state().intStatusCount, 2);
  EXPECT_TRUE(state().blnChecking);
  EXPECT_EQ(ui().cSysTray1.tip(), u"Brownhorn");
}

TEST(PageVerdict, NoDocumentOrNonHtmlIsAServerError) {
  for (const auto kind :
       {sim::SimPageEngine::PageKind::None, sim::SimPageEngine::PageKind::NonHtml}) {
    VerdictHarness h;
    h.startWatch();
    h.engine.setNextPage(kind);
    h.engine.complete();
    ASSERT_EQ(h.verdictLines().size(), 4u);
    EXPECT_EQ(h.verdictLines().front(), u"Server not found, or DNS");
  }
}

// A page that could not be read for want of a program keeps the unreachable outcome, and
// names the program once a watch, in the log and the tray tip.
TEST_F(PageVerdictTest, AMissingProgramIsNamedOnceAWatch) {
  const std::vector<std::u16string> told = {u"Page built by script:", u"   install chromium",
                                            u"   to read it."};
  const std::u16string tip = u"Install chromium to read the page";
  const std::u16string unreachable = u"Cannot find server or DNS Error";
  startWatch();
  engine.setMissingProgram(u"chromium");
  for (int i = 0; i < 3; ++i) deliver(unreachable);
  auto lines = verdictLines();
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines.front(), u"Server not found, or DNS");
  EXPECT_EQ((std::vector<std::u16string>(lines.begin() + 4, lines.begin() + 7)), told);
  for (const auto& line : told) EXPECT_EQ(logCount(line), 1) << ToUtf8(line);
  EXPECT_EQ(ui().cSysTray1.tip(), tip);
  EXPECT_TRUE(state().blnChecking);
  // A new watch tells it again; a page that needs nothing more tells nothing.
  ui().cmdStart.userClick();
  ui().cmdStart.userClick();
  deliver(unreachable);
  EXPECT_EQ(verdictLines().size(), 7u);
  engine.setMissingProgram(u"");
  ui().cmdStart.userClick();
  ui().cmdStart.userClick();
  ui().cSysTray1.setTip(u"Brownhorn");
  deliver(unreachable);
  EXPECT_EQ(verdictLines().size(), 4u);
  EXPECT_EQ(ui().cSysTray1.tip(), u"Brownhorn");
}

TEST_F(PageVerdictTest, FirstMarkedBoxInIndexOrderRaisesTheAlert) {
  ui().txtGroup(9).userReplaceText(u"D4", 2);
  ui().txtGroup(2).userReplaceText(u"C3", 2);
  ui().cmdStart.userClick();
  deliver(std::u16string(kHeading) + u" D4 C3");
  EXPECT_EQ(verdictLines().front(), u"Group C3 alert!");
  EXPECT_EQ(eventsWith("Circuit C3 may soon").size(), 1u);
  EXPECT_EQ(eventsWith("Circuit D4").size(), 0u);
}

TEST_F(PageVerdictTest, NoAlertLinesOnlyWhenTheSecondChangesButTheTipEveryTime) {
  startWatch();
  clock.set({2001, 6, 14, 10, 0, 0});
  deliver(std::u16string(kHeading) + u" A1");
  ui().cSysTray1.setTip(u"reset");
  deliver(std::u16string(kHeading) + u" A1");
  EXPECT_EQ(ui().cSysTray1.tip(), u"Last checked 6/14/2001 10:00:00 AM");
  clock.set({2001, 6, 14, 10, 0, 30});
  deliver(std::u16string(kHeading) + u" A1");
  EXPECT_EQ(verdictLines(), (std::vector<std::u16string>{
                                u"Successful...", u"No Alerts 6/14/2001 10:00:00 AM",
                                u"Next Check in 30 seconds", u"Successful...",
                                u"No Alerts 6/14/2001 10:00:30 AM", u"Next Check in 30 seconds"}));
  EXPECT_EQ(state().intStatusCount, 8);
  EXPECT_EQ(state().strLastNoAlert, u"No Alerts 6/14/2001 10:00:30 AM");
}

TEST_F(PageVerdictTest, InTheUsersLanguageTheLogSpeaksItAndTheWatchStillRuns) {
  struct Ukrainian {
    Ukrainian() { SetLanguage("uk"); }
    ~Ukrainian() { SetLanguage("en"); }
  } inUkrainian;
  startWatch();
  clock.set({2001, 6, 14, 10, 0, 0});
  deliver(std::u16string(kHeading) + u" A1");
  EXPECT_EQ(logLines(),
            (std::vector<std::u16string>{u"Перевірку розпочато...", u"Звернення до вебсайту HLU...",
                                         u"Успішно...", u"Тривог немає 6/14/2001 10:00:00 AM",
                                         u"Наступна перевірка через 30 секунд"}));
  EXPECT_EQ(ui().cSysTray1.tip(), u"Остання перевірка 6/14/2001 10:00:00 AM");
  // The caption the watch state is read from stays the design's; the toolkit shows it
  // translated. So Stop still stops, and the next start still starts.
  EXPECT_EQ(ui().cmdStart.caption(), u"&Stop");
  ui().cmdStart.userClick();
  EXPECT_FALSE(state().blnChecking);
  ui().cmdStart.userClick();
  EXPECT_TRUE(state().blnChecking);
  deliver(std::u16string(kHeading) + u" B7");
  const auto lines = logLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), u"Група B7: тривога!"), lines.end());
  EXPECT_EQ(eventsWith("Ланцюг B7 незабаром").size(), 1u);
}

TEST_F(PageVerdictTest, MidnightWritesTheDateAlone) {
  startWatch();
  clock.set({2001, 6, 15, 0, 0, 0});
  deliver(std::u16string(kHeading));
  EXPECT_EQ(verdictLines().at(1), u"No Alerts 6/15/2001");
  EXPECT_EQ(ui().cSysTray1.tip(), u"Last checked 6/15/2001");
}

TEST_F(PageVerdictTest, NothingIsJudgedWhileNoWatchRuns) {
  deliver(std::u16string(kHeading) + u" B7");
  startWatch();
  deliver(std::u16string(kHeading) + u" B7");  // the alert stops the watch
  const auto lines = logLines();
  deliver(std::u16string(kHeading) + u" B7");
  EXPECT_EQ(logLines(), lines);
  EXPECT_EQ(ui().cSysTray1.tip(), u"Brownhorn");
}

}  // namespace
}  // namespace bh::test
