/*
 * Edits the code boxes of a simulated form as a user would and checks the box text, its tag, the
 * Start button and a running watch. A tag of "1" marks a box that holds a code, and the marks
 * together decide whether Start is enabled and whether the watch may go on. The form is loaded
 * before each test, and effects are read from the boxes, the log, the events and the settings
 * file.
 */
#include <gtest/gtest.h>

#include "tests/support/SimHarness.h"

namespace bh::test {
namespace {

class CircuitCodesTest : public ::testing::Test, public SimHarness {
 protected:
  void SetUp() override { load(); }
  int stops() const { return logCount(u"Stopped Checking..."); }
};

TEST_F(CircuitCodesTest, CodesAreTrimmedOfSpacesOnlyAndMarked) {
  struct Case {
    std::u16string pasted, text, tag;
  };
  for (const auto& c : std::vector<Case>{{u"  B7 ", u"B7", u"1"},
                                         {u"A 12", u"A 12", u"1"},
                                         {u"\tC3\t", u"\tC3\t", u"1"},
                                         {u"   ", u"", u""}}) {
    ui().txtGroup(13).setText(u"keep");  // another mark, so no stop intervenes
    TextBox& box = ui().txtGroup(3);
    box.setText(u"");
    box.userReplaceText(c.pasted, static_cast<int32_t>(c.pasted.size()));
    EXPECT_EQ(box.text(), c.text) << ToUtf8(c.pasted);
    EXPECT_EQ(box.tag(), c.tag) << ToUtf8(c.pasted);
  }
}

TEST_F(CircuitCodesTest, ASpaceTypedAfterACodeVanishesAtOnce) {
  // Keys arrive one at a time, so "A " is trimmed to "A" before "12" follows. Pasted whole, "A 12"
  // keeps its inner space.
  typeInto(ui().txtGroup(0), u"A 12");
  EXPECT_EQ(ui().txtGroup(0).text(), u"A12");
}

TEST_F(CircuitCodesTest, StartIsEnabledExactlyWhileABoxIsMarked) {
  EXPECT_FALSE(ui().cmdStart.enabled());  // a first start disables it
  ui().txtGroup(13).userReplaceText(u"Z9", 2);
  EXPECT_TRUE(ui().cmdStart.enabled());
  ui().txtGroup(5).userReplaceText(u"A1", 2);
  // Box 5 is still marked, so emptying box 13 must not disable Start.
  ui().txtGroup(13).userReplaceText(u"", 0);
  EXPECT_TRUE(ui().cmdStart.enabled());
  EXPECT_EQ(ui().txtGroup(13).tag(), u"");
  ui().txtGroup(5).userReplaceText(u"", 0);
  EXPECT_FALSE(ui().cmdStart.enabled());
}

TEST_F(CircuitCodesTest, RemovingACodeWhileOthersRemainKeepsTheWatch) {
  ui().txtGroup(1).userReplaceText(u"C3", 2);
  startWatch(u"B7");
  ui().txtGroup(1).userReplaceText(u"  ", 2);
  EXPECT_TRUE(state().blnChecking);
  EXPECT_EQ(stops(), 0);
}

TEST_F(CircuitCodesTest, RemovingTheLastCodeStopsSavesAndDisablesStart) {
  startWatch(u"B7");
  const std::string before = folder.read("Settings.ini");
  ui().txtGroup(0).userReplaceText(u"", 0);
  EXPECT_FALSE(state().blnChecking);
  EXPECT_EQ(stops(), 1);
  EXPECT_FALSE(ui().cmdStart.enabled());
  EXPECT_NE(folder.read("Settings.ini"), before);
  EXPECT_EQ(folder.read("Settings.ini").find("B7"), std::string::npos);
}

TEST_F(CircuitCodesTest, ASingleSpaceInAnEmptyBoxStopsTwiceThroughTheNestedRun) {
  // Trimming " " to "" changes the text and so runs the reaction again inside the first run. Both
  // runs find no mark, hence two stops.
  ui().txtGroup(2).userReplaceText(u" ", 1);
  EXPECT_EQ(ui().txtGroup(2).text(), u"");
  EXPECT_EQ(stops(), 2);
  EXPECT_EQ(eventsWith("\"stop\"").size(), 2u);
}

TEST_F(CircuitCodesTest, UneditedBoxesCarryNoMark) {
  for (int16_t i = 0; i < 14; ++i) EXPECT_EQ(ui().txtGroup(i).tag(), u"0");
  ui().txtGroup(4).userReplaceText(u"x", 1);
  ui().txtGroup(4).userReplaceText(u"", 0);
  // An emptied box has the tag "", which stays distinct from the "0" of a box never edited.
  EXPECT_EQ(ui().txtGroup(4).tag(), u"");
}

}  // namespace
}  // namespace bh::test
