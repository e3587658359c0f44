// The user's language: chosen from the locale, English where no catalogue has it.
#include <gtest/gtest.h>

#include "platform/Catalogue.h"
#include "shell/AboutFormDesign.h"
#include "shell/BuildSettings.h"
#include "tests/support/InLanguage.h"

namespace bh {
namespace {

using test::InLanguage;

TEST(Catalogue, LanguageFromTheLocaleName) {
  const struct {
    const char* locale;
    const char* language;
  } cases[] = {
      {"uk_UA.UTF-8", "uk"},
      {"es_EC.UTF-8@euro", "es"},
      {"uk-UA", "uk"},
      {"ES", "es"},
      {"es", "es"},
      {"en_ZA.UTF-8", "en"},
      {"C", "en"},
      {"POSIX", "en"},
      {"", "en"},
      {"ukr", "en"},
      {"fr_FR", "en"},
  };
  for (const auto& c : cases) EXPECT_EQ(LanguageOf(c.locale), c.language) << c.locale;
}

TEST(Catalogue, FirstSetVariableDecidesAsForEveryPosixProgram) {
  EXPECT_EQ(LanguageFromEnvironment("es_ES.UTF-8", "uk_UA.UTF-8", "en_US.UTF-8"), "es");
  EXPECT_EQ(LanguageFromEnvironment("", "uk_UA.UTF-8", "es_ES.UTF-8"), "uk");
  EXPECT_EQ(LanguageFromEnvironment(nullptr, nullptr, "es_ES.UTF-8"), "es");
  // A set variable with no catalogue is English, not the next variable's language.
  EXPECT_EQ(LanguageFromEnvironment("C", nullptr, "uk_UA.UTF-8"), "en");
  EXPECT_EQ(LanguageFromEnvironment(nullptr, nullptr, nullptr), "en");
}

TEST(Catalogue, TextsInTheChosenLanguageAndOthersAsWritten) {
  EXPECT_EQ(Tr(u"&Start"), u"&Start");
  {
    InLanguage uk("uk");
    EXPECT_EQ(CurrentLanguage(), "uk");
    EXPECT_EQ(Tr(u"&Start"), u"&Почати");
    EXPECT_EQ(Tr(u"Group ") + u"K12" + Tr(u" alert!"), u"Група K12: тривога!");
    // A circuit code or any text the catalogue lacks stays as it is.
    EXPECT_EQ(Tr(u"K12"), u"K12");
  }
  {
    InLanguage es("es");
    EXPECT_EQ(Tr(u"No Alerts "), u"Sin alertas ");
  }
  {
    InLanguage unknown("fr");
    EXPECT_EQ(CurrentLanguage(), "en");
    EXPECT_EQ(Tr(u"&Start"), u"&Start");
  }
  EXPECT_EQ(Tr(u"No Alerts "), u"No Alerts ");
}

// Labels that join words with the build's names: the names stay as built, the words follow
// the language, wherever the language puts the name.
TEST(Catalogue, AboutLabelsBuiltFromNamesFollowTheLanguage) {
  const auto label = [](const char* name) { return AboutFormDesign().find(name)->text; };
  const Text author = build::kAuthorName;
  const Text names = build::kConceptNames;
  EXPECT_EQ(label("Label5"), author + u"'s web site:");
  {
    InLanguage uk("uk");
    EXPECT_EQ(label("Label5"), u"Вебсайт " + author + u":");
    EXPECT_EQ(label("Label7"), u"Задум: " + names);
    EXPECT_EQ(
        label("Label6").rfind(u"Програмування: " + author + u" — видання Halvessa, версія ", 0),
        0u);
    EXPECT_EQ(label("Label1").rfind(u"Brownhorn задумали " + names + u" під час ", 0), 0u);
  }
  {
    InLanguage es("es");
    EXPECT_EQ(label("Label5"), u"Web de " + author + u":");
  }
  // Each language has its own window: English again once English is chosen again.
  EXPECT_EQ(label("Label5"), author + u"'s web site:");
  EXPECT_EQ(label("Label7"), u"Concept: " + names);
}

}  // namespace
}  // namespace bh
