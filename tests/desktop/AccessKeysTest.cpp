/*
 * Checks how access keys are read from captions and that the main window's buttons and menus share
 * them out as expected.
 */
#include <gtest/gtest.h>

#include "platform/desktop/AccessKeys.h"
#include "shell/MainFormDesign.h"

namespace bh {
namespace {

// In "A&&B &Cat" the doubled ampersand is skipped and shown as one, so the key is the C after the
// single one, given in lower case. An ampersand with nothing after it marks no key and stays
// visible.
TEST(AccessKeys, LetterAfterASingleAmpersand) {
  const struct {
    const char16_t* caption;
    std::optional<char16_t> key;
    const char16_t* shown;
  } cases[] = {
      {u"&Start", u's', u"Start"},
      {u"E&xit", u'x', u"Exit"},
      {u"30 seconds", std::nullopt, u"30 seconds"},
      {u"Fish && Chips", std::nullopt, u"Fish & Chips"},
      {u"A&&B &Cat", u'c', u"A&B Cat"},
      {u"Trailing&", std::nullopt, u"Trailing&"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AccessKey(c.caption), c.key) << ToUtf8(c.caption);
    EXPECT_EQ(WithoutAccessKey(c.caption), c.shown) << ToUtf8(c.caption);
  }
}

TEST(AccessKeys, ButtonsOfTheMainWindowOwnAltSHAndX) {
  EXPECT_EQ(ControlAccessKeys(MainFormDesign()), (std::set<char16_t>{u's', u'h', u'x'}));
  // So the Help menu title, also Alt+H, must give its key up; File and Interval keep theirs.
  for (const auto& m : MainFormDesign().menus) {
    if (!m.parent.empty()) continue;
    const bool collides =
        ControlAccessKeys(MainFormDesign()).contains(AccessKey(m.caption).value());
    // value() throws on a caption without a key, so each top-level menu needs one.
    EXPECT_EQ(collides, m.name == "mnuHelp") << m.name;
  }
}

}  // namespace
}  // namespace bh
