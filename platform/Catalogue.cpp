#include "platform/Catalogue.h"

#include <map>

namespace bh {

std::span<const CatalogueEntry> UkrainianCatalogue();
std::span<const CatalogueEntry> SpanishCatalogue();

namespace {

struct Chosen {
  std::string language = "en";
  std::map<std::u16string_view, std::u16string_view> texts;
};

Chosen& Current() {
  static Chosen chosen;
  return chosen;
}

}  // namespace

std::span<const LanguageCatalogue> Catalogues() {
  static const LanguageCatalogue all[] = {
      {"uk", UkrainianCatalogue()},
      {"es", SpanishCatalogue()},
  };
  return all;
}

Text Tr(std::u16string_view english) {
  const auto& texts = Current().texts;
  const auto it = texts.find(english);
  return Text(it != texts.end() ? it->second : english);
}

Text WithPart(const Text& translated, const Text& part) {
  const size_t at = translated.find(u"{}");
  if (at == Text::npos) return translated;
  return translated.substr(0, at) + part + translated.substr(at + 2);
}

std::string Utf8WithPart(const Text& translated, const std::string& part) {
  std::string line = ToUtf8(translated);
  const size_t at = line.find("{}");
  if (at == std::string::npos) return line;
  return line.substr(0, at) + part + line.substr(at + 2);
}

void SetLanguage(std::string_view language) {
  Chosen chosen;
  for (const auto& catalogue : Catalogues()) {
    if (catalogue.language != language) continue;
    chosen.language = catalogue.language;
    for (const auto& e : catalogue.entries) chosen.texts.emplace(e.english, e.translated);
  }
  Current() = std::move(chosen);
}

std::string CurrentLanguage() { return Current().language; }

std::string LanguageOf(std::string_view locale) {
  // The language is what comes before the territory, the codeset and the modifier.
  const auto end = locale.find_first_of("_-.@");
  std::string language(locale.substr(0, end));
  for (char& c : language)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const auto& catalogue : Catalogues())
    if (catalogue.language == language) return language;
  return "en";
}

std::string LanguageFromEnvironment(const char* lcAll, const char* lcMessages, const char* lang) {
  for (const char* value : {lcAll, lcMessages, lang})
    if (value != nullptr && *value != '\0') return LanguageOf(value);
  return "en";
}

}  // namespace bh
