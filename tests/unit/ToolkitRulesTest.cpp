// The toolkit rules that every handler relies on, kept once in the control models.
#include <gtest/gtest.h>

#include <vector>

#include "platform/controls/CheckBox.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Form.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/Timer.h"

namespace bh {
namespace {

TEST(TextBoxRules, ChangeRunsNestedToCompletionBeforeTheWriteReturns) {
  TextBox box("txtGroup(0)");
  std::vector<std::u16string> seen;
  box.Change = [&] {
    seen.push_back(u"enter " + box.text());
    // The inner write raises Change again before it returns, so the nested enter and leave are
    // recorded inside the outer call. The nested call finds "x" and writes nothing, which ends the
    // recursion. The outer call then reads the trimmed text, hence "leave x" twice.
    if (box.text() == u" x") box.setText(u"x");  // rewrites itself, as the trim does
    seen.push_back(u"leave " + box.text());
  };
  box.setText(u" x");
  seen.push_back(u"returned");
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"enter  x", u"enter x", u"leave x", u"leave x",
                                               u"returned"}));
}

TEST(TextBoxRules, IdenticalTextRaisesNoChange) {
  TextBox box("txtURL", u"same");
  int changes = 0;
  box.Change = [&] { ++changes; };
  box.setText(u"same");
  // A user edit that ends in the same text is as silent as a write from code.
  box.userReplaceText(u"same", 4);
  EXPECT_EQ(changes, 0);
  box.setText(u"other");
  EXPECT_EQ(changes, 1);
}

TEST(TextBoxRules, DisabledBoxTakesNoUserEditButCodeStillWrites) {
  TextBox box("txtNetSend", u"a");
  int changes = 0;
  box.Change = [&] { ++changes; };
  box.setEnabled(false);
  box.userReplaceText(u"typed", 5);
  EXPECT_EQ(box.text(), u"a");
  box.setText(u"code");
  EXPECT_EQ(box.text(), u"code");
  // The refused user edit raised nothing; the one change is the write from code.
  EXPECT_EQ(changes, 1);
}

TEST(TextBoxRules, CaretStaysWithinTheText) {
  TextBox box("txtStatus");
  box.setText(u"abcdef");
  box.setSelStart(99);
  EXPECT_EQ(box.selStart(), 6);
  // Shortening the text pulls the caret back from 6 to 2 without a call to setSelStart.
  box.setText(u"ab");
  EXPECT_EQ(box.selStart(), 2);
  box.setSelStart(-3);
  EXPECT_EQ(box.selStart(), 0);
}

TEST(CheckBoxRules, OnlyAChangeOfValueRunsTheClickHandler) {
  CheckBox box("chkNetSend", u"caption");
  int clicks = 0;
  box.Click = [&] { ++clicks; };
  // A new box is already unchecked, so this write changes nothing.
  box.setValue(CheckBox::kUnchecked);
  EXPECT_EQ(clicks, 0);
  box.setValue(CheckBox::kChecked);
  // The click turns the checked box back to unchecked, which is the second change.
  box.userClick();
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(box.value(), CheckBox::kUnchecked);
  box.setEnabled(false);
  box.userClick();
  EXPECT_EQ(clicks, 2);
}

TEST(ButtonAndTimerRules, DisabledControlsReceiveNothing) {
  CommandButton button("cmdStart", u"&Start", 65280);
  Timer timer("Timer1", 30000);
  int clicks = 0, ticks = 0;
  button.Click = [&] { ++clicks; };
  timer.Tick = [&] { ++ticks; };
  button.setEnabled(false);
  button.userClick();
  timer.deliverTick();  // a new timer starts disabled
  EXPECT_EQ(clicks + ticks, 0);
  button.setEnabled(true);
  timer.setEnabled(true);
  button.userClick();
  timer.deliverTick();
  EXPECT_EQ(clicks + ticks, 2);
}

TEST(FormRules, ACancelledCloseKeepsTheWindowLoaded) {
  Form form("frmBrownhorn", u"");
  form.setVisible(true);
  bool refuse = true;
  int unloaded = 0;
  // The flag is captured by reference, so the same handler first refuses and later allows the
  // close. A nonzero cancel keeps the window loaded.
  form.QueryUnload = [&](int16_t& cancel) { cancel = refuse ? 1 : 0; };
  form.Unloaded = [&] { ++unloaded; };
  form.requestClose();
  EXPECT_TRUE(form.loaded());
  EXPECT_TRUE(form.visible());
  refuse = false;
  form.requestClose();
  // A request to a form that is already unloaded must not run Unloaded a second time.
  form.requestClose();
  EXPECT_FALSE(form.loaded());
  EXPECT_EQ(unloaded, 1);
}

}  // namespace
}  // namespace bh
