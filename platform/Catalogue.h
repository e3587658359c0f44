#pragma once
// Every text a user reads, in the user's language. The English text is its own key: in
// English, or for a text that no catalogue holds, it is shown as written. Circuit codes,
// addresses and the page's own words never pass through here.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "platform/Text.h"

namespace bh {

// A literal that reaches the user later, through Tr at the toolkit (a caption the logic
// also compares, which must stay English in the model).
constexpr const char16_t* ForTranslation(const char16_t* english) { return english; }

// The text in the chosen language.
Text Tr(std::u16string_view english);

// A translated text with part in its {} place: a language may put a name or a code
// anywhere in the sentence. Without {} the text is returned as it is.
Text WithPart(const Text& translated, const Text& part);
// The same in UTF-8, part's bytes kept as they are (a path need not be UTF-8).
std::string Utf8WithPart(const Text& translated, const std::string& part);

// Chosen once at start, before the first window; English until then, so the scenario
// driver and the command-line check, which never choose, stay English.
void SetLanguage(std::string_view language);
std::string CurrentLanguage();

// "uk_UA.UTF-8" (LANG, LC_MESSAGES), "uk-UA" (a Windows language name), "es" give their
// language when a catalogue has it; anything else gives "en".
std::string LanguageOf(std::string_view locale);
// The first set of LC_ALL, LC_MESSAGES and LANG decides, as for every POSIX program.
std::string LanguageFromEnvironment(const char* lcAll, const char* lcMessages, const char* lang);

struct CatalogueEntry {
  const char16_t* english;
  const char16_t* translated;
};
struct LanguageCatalogue {
  const char* language;  // "uk"
  std::span<const CatalogueEntry> entries;
};
std::span<const LanguageCatalogue> Catalogues();

}  // namespace bh
