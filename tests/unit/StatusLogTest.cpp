/*
 * Drives the status log through a loaded simulated form and checks the text left in the box, the
 * count of lines and the moment the log is emptied. SetUp loads the form before each test. A test
 * then sets the count or text it starts from, acts through the monitor or a timer tick, and reads
 * both back.
 */
#include <gtest/gtest.h>

#include "tests/support/SimHarness.h"

namespace bh::test {
namespace {

class StatusLogTest : public ::testing::Test, public SimHarness {
 protected:
  void SetUp() override { load(); }
};

TEST_F(StatusLogTest, LineFormatCountAndCaret) {
  form().monitor.AddStatus(u"Started Checking...", true);
  form().monitor.AddStatus(u"", false);
  form().monitor.AddStatus(u"uncounted", false);
  EXPECT_EQ(ui().txtStatus.text(), u"--Started Checking...\r\n--\r\n--uncounted\r\n");
  // Three lines are written, but only the first passes true, so the count is 1.
  EXPECT_EQ(state().intStatusCount, 1);
  EXPECT_EQ(ui().txtStatus.selStart(), static_cast<int32_t>(ui().txtStatus.text().size()));
}

TEST_F(StatusLogTest, ClearingRuleEmptiesAtOneHundredNotBefore) {
  struct Case {
    int16_t count;
    bool cleared;
  };
  for (const Case c : {Case{99, false}, Case{100, true}, Case{250, true}}) {
    ui().txtStatus.setText(u"--old\r\n");
    state().intStatusCount = c.count;
    form().monitor.ApplyClearingRule();
    if (c.cleared) {
      EXPECT_EQ(ui().txtStatus.text(), u"--Status messages cleared...\r\n");
      EXPECT_EQ(state().intStatusCount, 1);
    } else {
      EXPECT_EQ(ui().txtStatus.text(), u"--old\r\n");
      EXPECT_EQ(state().intStatusCount, c.count);
    }
  }
}

TEST_F(StatusLogTest, CountStopsAtTheTopOfSixteenBits) {
  state().intStatusCount = 32766;
  form().monitor.AddStatus(u"a", true);
  form().monitor.AddStatus(u"b", true);
  // 32766 takes one more line to 32767; the second must leave it there, not wrap to a negative
  // count.
  EXPECT_EQ(state().intStatusCount, 32767);
}

TEST_F(StatusLogTest, DueCheckAtOneHundredClearsThenLogsItsOwnLine) {
  startWatch();
  engine.complete();
  state().intStatusCount = 100;
  ui().Timer1.deliverTick();
  EXPECT_EQ(logLines(), (std::vector<std::u16string>{u"Status messages cleared...",
                                                     u"Accessing HLU Website..."}));
  // The clearing line restarts the count at 1 and the check's own line makes it 2.
  EXPECT_EQ(state().intStatusCount, 2);
}

}  // namespace
}  // namespace bh::test
