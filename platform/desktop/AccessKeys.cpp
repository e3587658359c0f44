#include "platform/desktop/AccessKeys.h"

#include "platform/Catalogue.h"

namespace bh {

namespace {
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }
}  // namespace

std::optional<char16_t> AccessKey(const Text& caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] != u'&') return Lower(caption[i + 1]);
    ++i;
  }
  return std::nullopt;
}

Text WithoutAccessKey(const Text& caption) {
  Text shown;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
    shown += caption[i];
  }
  return shown;
}

std::set<char16_t> ControlAccessKeys(const FormDesign& design) {
  std::set<char16_t> keys;
  for (const auto& c : design.controls) {
    if (c.kind != ControlKind::CommandButton && c.kind != ControlKind::CheckBox) continue;
    if (const auto key = AccessKey(Tr(c.text))) keys.insert(*key);
  }
  return keys;
}

}  // namespace bh
