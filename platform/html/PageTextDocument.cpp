#include "platform/html/PageTextDocument.h"

namespace bh::html {

namespace {

// A letter or a digit of any script; case folding keeps which a character is. Beyond
// ASCII, the blocks of spaces, punctuation and symbols are not, nor is what lies beyond
// the basic plane (there, mostly emoji); everything else is taken as a letter.
bool IsWordUnit(char16_t c) {
  if (c < 0x80)
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
  if (c <= 0xBF) return c == 0xAA || c == 0xB2 || c == 0xB3 || c == 0xB5 || c == 0xB9 || c == 0xBA;
  if (c == 0xD7 || c == 0xF7) return false;
  if (c >= 0x2000 && c <= 0x2BFF) return false;
  if (c >= 0x3000 && c <= 0x303F) return false;
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  if (c >= 0xFE30 && c <= 0xFE4F) return false;
  if (c >= 0xFF00 && c <= 0xFF0F) return false;
  if ((c >= 0xFF1A && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF40) || (c >= 0xFF5B && c <= 0xFF65))
    return false;
  return c != 0xFEFF && c != 0xFFFD;
}

bool IsWordCharacter(const CaseFoldedText& text, size_t at, bool before) {
  if (before ? at == 0 : at >= text.size()) return false;
  return IsWordUnit(text.unitAt(before ? at - 1 : at));
}

class PageTextRange final : public TextRange {
 public:
  explicit PageTextRange(std::shared_ptr<const CaseFoldedText> text) : text_(std::move(text)) {}

  bool findText(const Text& needle) override {
    const size_t at = text_->find(needle, start_);
    if (at == Text::npos) return false;
    // The next search starts at the match itself, not after it; a miss leaves the position as it
    // was.
    start_ = at;
    return true;
  }

  bool findWholeText(const Text& needle) override {
    for (size_t from = start_;; ++from) {
      const size_t at = text_->find(needle, from);
      if (at == Text::npos) return false;
      if (!IsWordCharacter(*text_, at, true) &&
          !IsWordCharacter(*text_, at + needle.size(), false)) {
        start_ = at;
        return true;
      }
      from = at;
    }
  }

 private:
  std::shared_ptr<const CaseFoldedText> text_;
  size_t start_ = 0;
};

}  // namespace

PageTextDocument::PageTextDocument(Text text, bool runsScripts)
    : text_(std::make_shared<const Text>(std::move(text))),
      runsScripts_(runsScripts),
      folded_(std::make_shared<const CaseFoldedText>(text_)) {}

// utf8_ is declared before folded_, so it is already set when the folded form is built from it.
PageTextDocument::PageTextDocument(std::shared_ptr<const std::string> utf8, bool runsScripts)
    : utf8_(std::move(utf8)),
      runsScripts_(runsScripts),
      folded_(std::make_shared<const CaseFoldedText>(utf8_)) {}

std::unique_ptr<PageTextDocument> PageTextDocument::FromUtf8(std::string utf8, bool runsScripts) {
  return std::unique_ptr<PageTextDocument>(
      new PageTextDocument(std::make_shared<const std::string>(std::move(utf8)), runsScripts));
}

const Text& PageTextDocument::text() const {
  std::call_once(textOnce_, [this] {
    // The UTF-16 constructor has already set text_; utf8_ is then null and must not be read.
    if (!text_) text_ = std::make_shared<const Text>(bh::FromUtf8(*utf8_));
  });
  return *text_;
}

std::unique_ptr<TextRange> PageTextDocument::createRange() {
  return std::make_unique<PageTextRange>(folded_);
}

}  // namespace bh::html
