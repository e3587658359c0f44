/*
 * Checks the translation between the program's CR LF text and the LF text of a widget, for content
 * and for caret positions. Each CR LF pair makes the widget's text one character shorter, so
 * positions shift by one for each line break before them.
 */
#include <gtest/gtest.h>

#include "platform/desktop/LineBreaks.h"

namespace bh {
namespace {

TEST(LineBreaks, WidgetGetsLfAndGivesCrLfBack) {
  const Text logic = u"--Started Checking...\r\n--Accessing HLU Website...\r\n";
  EXPECT_EQ(ToWidgetLineBreaks(logic), u"--Started Checking...\n--Accessing HLU Website...\n");
  EXPECT_EQ(FromWidgetLineBreaks(ToWidgetLineBreaks(logic)), logic);
  EXPECT_EQ(ToWidgetLineBreaks(u"a\rb"), u"a\nb");
  EXPECT_EQ(ToWidgetLineBreaks(u""), u"");
}

TEST(LineBreaks, CaretPositionsMapAcrossCrLf) {
  const Text logic = u"ab\r\ncd\r\n";  // widget: "ab\ncd\n"
  // Logic position 3 lies between CR and LF and maps to 3, as 4 does. Positions outside the text
  // are clamped: 99 gives 6 and -1 gives 0.
  const struct {
    int32_t logic, widget;
  } cases[] = {{0, 0}, {2, 2}, {3, 3}, {4, 3}, {6, 5}, {8, 6}, {99, 6}, {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(ToWidgetPosition(logic, c.logic), c.widget) << c.logic;
  // Back from the widget, a position never falls between CR and LF.
  const struct {
    int32_t widget, logic;
  } back[] = {{0, 0}, {2, 2}, {3, 4}, {5, 6}, {6, 8}, {50, 8}};
  for (const auto& c : back) EXPECT_EQ(FromWidgetPosition(logic, c.widget), c.logic) << c.widget;
}

// Each line has 14 characters, 13 in the widget, so the end at 1400 must map to 1300 and back.
TEST(LineBreaks, EndOfTheStatusLogStaysTheEnd) {
  Text log;
  for (int i = 0; i < 100; ++i) log += u"--No Alerts \r\n";
  const auto end = static_cast<int32_t>(log.size());
  EXPECT_EQ(ToWidgetPosition(log, end), static_cast<int32_t>(ToWidgetLineBreaks(log).size()));
  EXPECT_EQ(FromWidgetPosition(log, ToWidgetPosition(log, end)), end);
}

}  // namespace
}  // namespace bh
