// What a screen reader is told about each control, from the table both toolkits apply.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/Catalogue.h"
#include "platform/desktop/AccessKeys.h"
#include "platform/desktop/AccessibleNames.h"
#include "platform/desktop/DesignLayout.h"
#include "shell/AboutFormDesign.h"
#include "shell/MainFormDesign.h"

namespace bh {
namespace {

// The name a toolkit ends up with: the table's, else the caption as shown without its mark.
Text ShownName(const ControlDesign& c) {
  const auto accessible = AccessibleFor(c);
  return accessible->name.empty() ? AccessibleCaption(Tr(c.text)) : accessible->name;
}

TEST(AccessibleNames, EveryFocusableControlHasItsOwnNonEmptyNameInEveryLanguage) {
  std::vector<std::string> languages = {"en"};
  for (const auto& catalogue : Catalogues()) languages.emplace_back(catalogue.language);
  for (const auto& language : languages) {
    SetLanguage(language);
    for (const FormDesign* design : {&MainFormDesign(), &AboutFormDesign()}) {
      std::set<Text> seen;
      for (const auto& name : DesignLayout(*design).tabOrder()) {
        const ControlDesign* c = design->find(name);
        ASSERT_TRUE(AccessibleFor(*c).has_value()) << name;
        const Text shown = ShownName(*c);
        EXPECT_FALSE(shown.empty()) << language << " " << name;
        EXPECT_TRUE(seen.insert(shown).second) << language << " " << name << " shares its name";
      }
    }
  }
  SetLanguage("en");
}

TEST(AccessibleNames, BoxesAreNamedForWhatTheyHoldAndTheLogIsReadOnly) {
  const struct {
    const char* control;
    const char16_t* name;
    AccessibleRole role;
  } cases[] = {
      {"txtGroup(0)", u"Circuit code 1", AccessibleRole::Text},
      {"txtGroup(9)", u"Circuit code 10", AccessibleRole::Text},
      {"txtGroup(13)", u"Circuit code 14", AccessibleRole::Text},
      {"txtURL", u"URL of HLU blackout information web page", AccessibleRole::Text},
      {"txtNetSend", u"Net Send message", AccessibleRole::Text},
      {"txtStatus", u"Connection and Check status", AccessibleRole::ReadOnlyText},
      {"cmdStart", u"Start", AccessibleRole::PushButton},
      {"cmdExit", u"Exit", AccessibleRole::PushButton},
      {"chkNetSend", u"Enable Net Send message--Sent to all users current Domain.",
       AccessibleRole::CheckBox},
  };
  for (const auto& c : cases) {
    const ControlDesign* design = MainFormDesign().find(c.control);
    ASSERT_NE(design, nullptr) << c.control;
    EXPECT_EQ(ShownName(*design), c.name) << c.control;
    EXPECT_EQ(AccessibleFor(*design)->role, c.role) << c.control;
  }
  // The help topic's text tells what a control is for.
  EXPECT_FALSE(AccessibleFor(*MainFormDesign().find("txtGroup(3)"))->description.empty());
  EXPECT_FALSE(AccessibleFor(*MainFormDesign().find("Timer1")).has_value());
}

}  // namespace
}  // namespace bh
